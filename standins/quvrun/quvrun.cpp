// quvrun: stands in for the runner program. "quvrun [--profile] script.py
// [args...]" runs the script through the script bridge and returns its exit
// code; --profile keeps the engine profiler on around the run.
// "quvrun -cluster_client script.py" runs it as a cluster client, which takes
// its configuration from the shared block of its own process id.
//
// SIGINT, SIGTERM and SIGHUP are blocked in every thread before anything
// starts (threads inherit the mask), so none of them can interrupt the
// engine or the interpreter; one thread waits for them: the first ends the
// render loop and interrupts the script, even in a blocking call, and a
// second ends the process, as a SIGTERM or SIGHUP does that the run has not
// answered 5 s later.

#include "bridge/QuvPython.h"
#include "platform/QuitSignals.h"
#include "platform/StdStreams.h"

#include <cstring>

namespace {

int run(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "-cluster_client") == 0)
    {
        char* script[] = {argv[2], nullptr};
        return QuvPython::Main(1, script, QuvPython::FLAG_CLUSTER_CLIENT, "5.4");
    }
    int first = 1;
    int flags = 0;
    if (argc > 1 && std::strcmp(argv[1], "--profile") == 0)
    {
        flags |= QuvPython::FLAG_PROFILE;
        ++first;
    }
    return QuvPython::Main(argc - first, argv + first, flags, "5.4");
}

} // namespace

int main(int argc, char** argv)
{
    quv::platform::routeQuitSignals(&QuvPython::Interrupt);
    const int result = run(argc, argv);
    if (QuvPython::LeftRunning())
        quv::platform::flushAndExit(result);
    return result;
}
