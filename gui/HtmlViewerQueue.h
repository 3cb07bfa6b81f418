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
//
// A command may let other script threads run while it waits for the lock
// (the lock still keeps two of them apart). One of those may close the
// queue meanwhile: closing removes both names at once, and the block and
// the lock stay mapped until the last command that took them has ended.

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

    // Whether a command's wait for the lock lets other script threads run
    // (inside a yield bracket) or holds them until it ends.
    enum class Waiting
    {
        HoldingOthers,
        LettingOthersRun
    };

    HtmlViewerQueue() = default;
    ~HtmlViewerQueue();
    HtmlViewerQueue(const HtmlViewerQueue&) = delete;
    HtmlViewerQueue& operator=(const HtmlViewerQueue&) = delete;

    // The lock's name for a queue name (queue name + "_Lock").
    static std::string lockName(const std::string& queueName);

    // Makes the block and the lock; false (left closed) when either cannot be made.
    bool open(const std::string& queueName);
    // Writes a record when fewer than fifteen wait; whether it was written.
    // The text (UTF-8) is cut to 1023 code units and ends with a 0.
    bool push(int command, int a, int b, const std::string& text = std::string(),
              Waiting waiting = Waiting::HoldingOthers);
    // Sets the count to 0.
    void clear(Waiting waiting = Waiting::HoldingOthers);
    // Removes both names; the block is unmapped once no command uses it.
    void close();
    bool isOpen() const { return _channel != nullptr; }

private:
    // The block and the lock of one open, shared by the commands using them.
    struct Channel
    {
        std::unique_ptr<quv::ipc::SharedMemory> block;
        std::unique_ptr<quv::ipc::SharedMutex> lock;
    };

    // Locks; false after the warning when the lock could not be had in time.
    static bool lock(Channel& channel, Waiting waiting);

    std::shared_ptr<Channel> _channel;
    std::string _name;
};
