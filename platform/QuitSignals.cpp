#include "platform/QuitSignals.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace quv {
namespace platform {

namespace {

void waitForQuitSignals(sigset_t signals, void (*quit)())
{
    bool asked = false;
    for (;;)
    {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            continue;
        // The program had its chance to end after the first: no static
        // destructor or stream may hold up the second.
        if (asked)
            std::_Exit(128 + signal);
        asked = true;
        quit();
    }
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
