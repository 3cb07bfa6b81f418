// The script bridge's test host: calls QuvPython::Main the way a host
// program does, with the flag word and version given on its command line.
//
//     quv_bridge_host [--flags N] [--version TEXT] [--after CODE] [--quit-thread] script [args...]
//
// After Main returned 0 with the load-only flag, --after runs CODE in the
// still running interpreter, and --quit-thread calls QuitLoop from another
// thread while Cleanup tears the engine down. The exit code is Main's, or 3
// when CODE raised.

#include "bridge/PythonApi.h"

#include "bridge/QuvPython.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    unsigned flags = 0;
    std::string version = "5.4";
    const char* after = nullptr;
    bool quitThread = false;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i)
    {
        const std::string option = argv[i];
        if (option == "--flags" && i + 1 < argc)
            flags = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 0));
        else if (option == "--version" && i + 1 < argc)
            version = argv[++i];
        else if (option == "--after" && i + 1 < argc)
            after = argv[++i];
        else if (option == "--quit-thread")
            quitThread = true;
    }
    int result = QuvPython::Main(argc - i, argv + i, flags, version.c_str());
    if (!(flags & QuvPython::FLAG_LOAD_ONLY) || result != 0)
        return result;
    if (after && PyRun_SimpleString(after) != 0)
        result = 3;
    std::atomic<bool> stop{false};
    std::thread quitter;
    if (quitThread)
        quitter = std::thread([&stop] {
            while (!stop)
                QuvPython::QuitLoop();
        });
    QuvPython::Cleanup();
    stop = true;
    if (quitter.joinable())
        quitter.join();
    return result;
}
