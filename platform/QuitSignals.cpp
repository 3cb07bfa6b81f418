#include "platform/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace quv {
namespace platform {

namespace {

// How long a close or a shutdown waits for the run to end, as a system
// gives a program's handler of those events a few seconds.
constexpr int kCloseSeconds = 5;

timespec monotonicNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// The next of the signals; 0 when the deadline (when given) passed first.
int nextSignal(const sigset_t& signals, const timespec* deadline)
{
    for (;;)
    {
        if (!deadline)
        {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0)
                return signal;
            continue;
        }
        const timespec now = monotonicNow();
        timespec left;
        left.tv_sec = deadline->tv_sec - now.tv_sec;
        left.tv_nsec = deadline->tv_nsec - now.tv_nsec;
        if (left.tv_nsec < 0)
        {
            left.tv_nsec += 1000000000L;
            --left.tv_sec;
        }
        if (left.tv_sec < 0)
            return 0;
        const int signal = sigtimedwait(&signals, nullptr, &left);
        if (signal > 0)
            return signal;
        if (errno == EAGAIN)
            return 0;
    }
}

// A close or a shutdown that the run did not answer in time. Written with
// one call: a thread stuck in the standard streams may hold their locks.
void sayRunEndsNow(int signal)
{
    const std::string line = "** The run did not end within " + std::to_string(kCloseSeconds) + " s of SIG" +
                             sigabbrev_np(signal) + ", so it ends now\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// The process ends with the signal's code; the program had its chance to end
// before, and no static destructor or stream may hold it up now.
[[noreturn]] void endProcess(int signal) { std::_Exit(128 + signal); }

void waitForQuitSignals(sigset_t signals, void (*quit)())
{
    const int first = nextSignal(signals, nullptr);
    quit();
    // A Ctrl-C is the script's to catch, and only a second one ends the run;
    // a close or a shutdown ends it at the latest when its time is up.
    if (first == SIGINT)
        endProcess(nextSignal(signals, nullptr));
    timespec deadline = monotonicNow();
    deadline.tv_sec += kCloseSeconds;
    const int second = nextSignal(signals, &deadline);
    if (second != 0)
        endProcess(second);
    sayRunEndsNow(first);
    endProcess(first);
}

} // namespace

bool routeQuitSignals(void (*quit)())
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    try
    {
        std::thread(waitForQuitSignals, signals, quit).detach();
    }
    catch (const std::system_error&)
    {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return false;
    }
    return true;
}

} // namespace platform
} // namespace quv
