#include "platform/QuitSignals.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace quv {
namespace platform {

namespace {

void waitForQuitSignals(sigset_t signals, void (*quit)())
{
    for (;;)
    {
        int signal = 0;
        if (sigwait(&signals, &signal) == 0)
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
