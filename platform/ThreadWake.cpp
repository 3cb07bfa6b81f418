#include "platform/ThreadWake.h"

#include <csignal>
#include <type_traits>

#include <pthread.h>

namespace quv {
namespace platform {

namespace {

static_assert(std::is_same<pthread_t, unsigned long>::value, "a thread handle is kept as unsigned long");

// The first real-time signal the C library leaves to programs; nothing else
// in the process uses it.
int wakeSignal() { return SIGRTMIN; }

// The wake has done its work once the handler has run: the interrupted call
// returns EINTR.
extern "C" void ignoreWake(int) {}

bool installHandler()
{
    struct sigaction previous;
    if (sigaction(wakeSignal(), nullptr, &previous) != 0)
        return false;
    // A handler of someone else's would run for every wake.
    const bool free = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
    if (!free)
        return false;
    struct sigaction action = {};
    action.sa_handler = ignoreWake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the interrupted call must return
    return sigaction(wakeSignal(), &action, nullptr) == 0;
}

} // namespace

ThreadWake ThreadWake::forCurrentThread()
{
    static const bool installed = installHandler();
    ThreadWake wakes;
    if (!installed)
        return wakes;
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, wakeSignal());
    wakes._armed = pthread_sigmask(SIG_UNBLOCK, &wake, nullptr) == 0;
    wakes._thread = pthread_self();
    return wakes;
}

void ThreadWake::wake() const
{
    if (_armed)
        pthread_kill(_thread, wakeSignal());
}

} // namespace platform
} // namespace quv
