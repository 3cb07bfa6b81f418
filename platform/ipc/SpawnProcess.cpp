#include "platform/ipc/SpawnProcess.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace quv {
namespace ipc {

long spawnProcess(const std::string& program, const std::vector<std::string>& arguments, int& error)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The engine's threads block signals (SIGPIPE) that the program must get.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // posix_spawn reports a program that cannot be run as its own error.
    error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    return error == 0 ? static_cast<long>(pid) : -1;
}

} // namespace ipc
} // namespace quv
