#pragma once
// A mutex that processes of the same user share by name.
//
// The mutex is a process-shared, robust pthread mutex in a shared-memory
// object of its own (`SharedMemory`), behind a ready word: the side that
// makes the object initialises the mutex and then sets the word; a side that
// opens it waits up to a second for the word. Robust: when a holder dies,
// the next locker gets the mutex back with `LockResult::Recovered` (the data
// it guards may be half written) instead of waiting for ever.

#include "platform/ipc/SharedMemory.h"

#include <memory>
#include <string>

namespace quv {
namespace ipc {

class SharedMutex
{
public:
    enum class LockResult
    {
        Acquired,
        Recovered, // acquired from a holder that died
        TimedOut,
        Failed     // the mutex is broken for good
    };

    // Opens the mutex of that name or makes it, as the options say (the size
    // is the mutex's own). Null when the object cannot be opened or made, or
    // an opened one is not ready within a second.
    static std::unique_ptr<SharedMutex> open(const std::string& name,
                                             const SharedMemoryOptions& options = SharedMemoryOptions());

    ~SharedMutex();
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    // Waits for the mutex up to the limit in milliseconds (negative: no limit).
    LockResult lock(int timeoutMs);
    // Releases a mutex this thread holds.
    void unlock();
    // Whether this side made the mutex.
    bool created() const { return _memory->created(); }

private:
    struct Block;
    explicit SharedMutex(std::unique_ptr<SharedMemory> memory);
    Block* block() const;

    std::unique_ptr<SharedMemory> _memory;
};

} // namespace ipc
} // namespace quv
