#pragma once
// The command queue of the HTML viewer: a shared block of exactly 30904
// bytes (a count and fifteen records of command, two values and a text of
// 1024 UTF-16 code units, little-endian) and a named robust mutex that
// guards it. The engine only writes; the viewer carries out the records and
// sets the count back to 0.
//
// Both objects are made exclusively with mode 0600: an existing one of this
// user is stale and replaced, one of another user refuses the open. Lock
// waits end after 500 ms, dropping the command with a warning, so a viewer
// that hangs cannot stop the main thread; a viewer that died holding the
// lock hands it back.

#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"

#include <cstddef>
#include <memory>
#include <string>

class HtmlViewerQueue
{
public:
    static constexpr std::size_t kBlockSize = 30904;
    static constexpr int kRecords = 15;
    static constexpr std::size_t kRecordSize = 2060;
    static constexpr std::size_t kTextUnits = 1024;
    static constexpr int kLockWaitMs = 500;

    // The lock's name for a queue name (queue name + "_Lock").
    static std::string lockName(const std::string& queueName);

    // Makes the block and the lock; false (left closed) when either cannot be made.
    bool open(const std::string& queueName);
    // Writes a record when fewer than fifteen wait; whether it was written.
    // The text (UTF-8) is cut to 1023 code units and ends with a 0.
    bool push(int command, int a, int b, const std::string& text = std::string());
    // Sets the count to 0.
    void clear();
    // Unmaps the block and removes both names.
    void close();
    bool isOpen() const { return _block && _lock; }

private:
    // Locks; false after the warning when the lock could not be had in time.
    bool lock();

    std::unique_ptr<quv::ipc::SharedMemory> _block;
    std::unique_ptr<quv::ipc::SharedMutex> _lock;
};
