#include "platform/ipc/HeldProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quv {
namespace ipc {

namespace {

// The child's side between fork and exec: async-signal-safe calls only.
[[noreturn]] void runHeld(int startFd, int parentFd, const char* program, char* const* argv, int outputFd, int errorFd,
                          const sigset_t& emptyMask)
{
    // Without the parent's end the read sees the end of the pipe once the
    // parent closes it.
    ::close(parentFd);
    char go = 0;
    ssize_t got;
    do
        got = ::read(startFd, &go, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1)
        ::_exit(127); // the parent gave up on this child
    if (outputFd >= 0 && ::dup2(outputFd, 1) < 0)
        ::_exit(127);
    if (errorFd >= 0 && ::dup2(errorFd, 2) < 0)
        ::_exit(127);
    ::sigprocmask(SIG_SETMASK, &emptyMask, nullptr);
    ::execv(program, argv);
    ::_exit(127);
}

} // namespace

std::unique_ptr<HeldProcess> HeldProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                                                int outputFd, int errorFd, int& error)
{
    // Everything the child needs is built before the fork.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        error = errno;
        return nullptr;
    }
    pid_t pid = ::fork();
    if (pid < 0)
    {
        error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return nullptr;
    }
    if (pid == 0)
        runHeld(pipeFds[0], pipeFds[1], program.c_str(), argv.data(), outputFd, errorFd, emptyMask);
    ::close(pipeFds[0]);
    error = 0;
    return std::unique_ptr<HeldProcess>(new HeldProcess(pid, pipeFds[1]));
}

HeldProcess::~HeldProcess()
{
    if (_startFd >= 0)
    {
        ::close(_startFd);
        // The child ends by itself once the pipe is closed; collect it.
        ::waitpid(static_cast<pid_t>(_pid), nullptr, 0);
    }
}

bool HeldProcess::release()
{
    if (_startFd < 0)
        return false;
    const char go = 1;
    ssize_t sent;
    do
        sent = ::write(_startFd, &go, 1);
    while (sent < 0 && errno == EINTR);
    ::close(_startFd);
    _startFd = -1;
    return sent == 1;
}

bool killChild(long pid)
{
    if (pid <= 0)
        return false;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    pid_t done;
    do
        done = ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    while (done < 0 && errno == EINTR);
    return done == static_cast<pid_t>(pid);
}

bool reapChild(long pid)
{
    return pid > 0 && ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) == static_cast<pid_t>(pid);
}

bool processExists(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

long currentProcessId() { return static_cast<long>(::getpid()); }

std::string executableFolder()
{
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string full(path, static_cast<std::size_t>(length));
    std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

} // namespace ipc
} // namespace quv
