#include "platform/QuitSignals.h"

#include "platform/Clock.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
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
constexpr std::int64_t kNoDeadline = -1;

// The next of the signals; 0 when the deadline (monotonic nanoseconds, when
// given) passed first.
int nextSignal(const sigset_t& signals, std::int64_t deadline = kNoDeadline)
{
    for (;;)
    {
        timespec left{};
        if (deadline != kNoDeadline)
        {
            const std::int64_t nanoseconds = deadline - monotonicNanoseconds();
            if (nanoseconds <= 0)
                return 0;
            left.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
            left.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        }
        const int signal = sigtimedwait(&signals, nullptr, deadline == kNoDeadline ? nullptr : &left);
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
    const int first = nextSignal(signals);
    const std::int64_t deadline = monotonicNanoseconds() + kCloseSeconds * std::int64_t{1000000000};
    quit();
    // A Ctrl-C is the script's to catch, and only a second one ends the run;
    // a close or a shutdown ends it at the latest when its time is up.
    if (first == SIGINT)
        endProcess(nextSignal(signals));
    const int second = nextSignal(signals, deadline);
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
