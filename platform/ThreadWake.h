#pragma once
// Waking one thread out of the blocking system call it waits in. The wake is
// a real-time signal of the process's own whose handler does nothing and is
// installed without SA_RESTART, so the call (a sleep, a read or write on a
// pipe, socket or terminal, a select or poll, a semaphore's wait) returns
// with EINTR and the thread looks again at what it waits for. The wake goes
// to one thread only; code that runs on that thread retries its calls on
// EINTR or treats it as a reason to look again.

namespace quv {
namespace platform {

class ThreadWake
{
public:
    // Wakes of the calling thread: installs the wake's handler (once per
    // process) and unblocks the wake in this thread. Not armed when the
    // handler cannot be installed or the signal has another owner.
    static ThreadWake forCurrentThread();

    // Whether wake() reaches the thread.
    bool armed() const { return _armed; }
    // Cuts short the blocking call the thread waits in; nothing when it
    // waits in none, or when not armed. Any thread.
    void wake() const;

private:
    unsigned long _thread = 0;
    bool _armed = false;
};

} // namespace platform
} // namespace quv
