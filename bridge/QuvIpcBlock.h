#pragma once
// QuvIpcBlock: the development environment's command block of one process.
//
// A named shared-memory object ("Quvane5_x64_IPC_<pid>", 28,404 bytes,
// little-endian) holds a count and up to 100 command records. The
// environment writes a record completely and then raises the count; the
// bridge runs the covered records once per frame and hands the slots back by
// swapping the count it ran up to for 0. There is no lock: every read of the
// count is an atomic load, records are copied out before they are used, and
// nothing in the block is trusted (a count outside 0..100 is corrupt, a
// message may lack its terminating zero).

#include "bridge/CommandRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quv {
namespace ipc {
class SharedMemory;
} // namespace ipc
} // namespace quv

// One record as the block holds it.
struct QuvIpcRecord
{
    std::int32_t command;
    std::int32_t param1;
    std::int32_t param2;
    char message[256]; // zero-terminated when the writer behaves
    float x;
    float y;
    float z;
    float q;
};

// The whole block.
struct QuvIpcBlockLayout
{
    std::int32_t count;
    QuvIpcRecord records[100];
};

static_assert(sizeof(float) == 4, "the block holds 32-bit floats");
static_assert(offsetof(QuvIpcRecord, command) == 0, "record layout");
static_assert(offsetof(QuvIpcRecord, param1) == 4, "record layout");
static_assert(offsetof(QuvIpcRecord, param2) == 8, "record layout");
static_assert(offsetof(QuvIpcRecord, message) == 12, "record layout");
static_assert(offsetof(QuvIpcRecord, x) == 268, "record layout");
static_assert(offsetof(QuvIpcRecord, y) == 272, "record layout");
static_assert(offsetof(QuvIpcRecord, z) == 276, "record layout");
static_assert(offsetof(QuvIpcRecord, q) == 280, "record layout");
static_assert(sizeof(QuvIpcRecord) == 284, "record layout");
static_assert(offsetof(QuvIpcBlockLayout, count) == 0, "block layout");
static_assert(offsetof(QuvIpcBlockLayout, records) == 4, "block layout");
static_assert(sizeof(QuvIpcBlockLayout) == 28404, "block layout");

// A record copied out of the block: the command record points into `text`,
// which always ends in a zero byte.
struct QuvIpcCommand
{
    QuvCommandRecord record;
    char text[257];
};

namespace QuvPython {
// Copies the shared record once and fills the command: every number as it
// stands, the message up to its first zero byte or 256 bytes.
void CommandFromIpcRecord(QuvIpcCommand& command, const QuvIpcRecord& shared);
} // namespace QuvPython

class QuvIpcBlock
{
public:
    enum OpenResult
    {
        OPEN_FAILED = 0,
        OPEN_EXISTING = 1, // the environment made it first; its records stay
        OPEN_CREATED = 2,  // made here, count 0
    };
    static constexpr int MaxRecords = 100;
    static constexpr std::size_t Size = sizeof(QuvIpcBlockLayout);

    // The block's name for a process id.
    static std::string name(std::int64_t processId);

    QuvIpcBlock();
    // Closes the block.
    ~QuvIpcBlock();
    QuvIpcBlock(const QuvIpcBlock&) = delete;
    QuvIpcBlock& operator=(const QuvIpcBlock&) = delete;

    // Closes any open block, then opens that process's block or makes it
    // (mode 0600). An existing object is used only when it is this user's,
    // has no group or other access and holds at least 28,404 bytes; else a
    // warning is printed and the result is OPEN_FAILED, as for any failure.
    int open(std::int64_t processId);
    // Unmaps the block and removes the name when this side made it.
    void close();
    // Whether a block is mapped.
    bool isOpen() const { return _count != nullptr; }
    // The mapped count word; null while closed.
    std::int32_t* count() const { return _count; }
    // The mapped block; null while closed.
    QuvIpcBlockLayout* layout() const;

    // Runs every pending record through `run`, including records appended
    // while it runs, and hands the slots back (count 0). A count outside
    // 0..100 is corrupt: it is reported, nothing more runs and the count
    // becomes 0. Stops when `run` closes the block. The number of records run.
    int pump(const std::function<void(const QuvCommandRecord&)>& run);
    // Drops the pending records (count 0); nothing while closed.
    void reset();

private:
    void reportCorrupt(std::int32_t count) const;

    std::unique_ptr<quv::ipc::SharedMemory> _memory;
    std::int32_t* _count;
};
