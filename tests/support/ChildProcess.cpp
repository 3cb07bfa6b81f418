#include "tests/support/ChildProcess.h"

#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quvtest {

ChildProcess::ChildProcess(std::string program, std::vector<std::string> arguments)
    : _program(std::move(program)), _arguments(std::move(arguments))
{
    for (char** entry = environ; *entry; ++entry)
    {
        std::string text(*entry);
        std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            _environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
}

ChildProcess::~ChildProcess()
{
    if (running())
    {
        killGroup();
        int status = 0;
        waitpid(_pid, &status, 0);
    }
}

bool ChildProcess::start(const std::string& outputFolder)
{
    _result = ChildResult();
    _outPath = outputFolder + "/child.out";
    _errPath = outputFolder + "/child.err";
    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.
    std::vector<std::string> environment;
    for (const auto& entry : _environment)
        environment.push_back(entry.first + "=" + entry.second);
    std::vector<char*> argv{const_cast<char*>(_program.c_str())};
    for (std::string& argument : _arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    const char* inPath = _inPath.empty() ? "/dev/null" : _inPath.c_str();
    // The output files are made (or emptied) here rather than in the child:
    // the folder may hold an earlier run's output, and once start returns a
    // test waiting for this run's lines must never read the earlier run's.
    // The child's copies made by dup2 stay open across exec; these do not.
    const int out = open(_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    _pid = fork();
    if (_pid == 0)
    {
        setpgid(0, 0);
        int in = open(inPath, O_RDONLY | O_NOCTTY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd : {in, out, err})
            if (fd > 2)
                close(fd);
        if (_closeOut)
            close(1);
        if (!_workingDirectory.empty() && chdir(_workingDirectory.c_str()) != 0)
            _exit(126);
        execve(_program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    for (int fd : {out, err})
        if (fd >= 0)
            close(fd);
    if (_pid < 0)
        return false;
    // Set on both sides, so that the group exists whichever runs first.
    setpgid(_pid, _pid);
    _group = _pid;
    return true;
}

bool ChildProcess::running()
{
    if (_pid <= 0)
        return false;
    int status = 0;
    pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == _pid)
    {
        record(status);
        return false;
    }
    return done == 0;
}

ChildResult ChildProcess::wait(double seconds)
{
    const auto until = hangGuardDeadline(seconds);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (running())
    {
        _result.timedOut = true;
        killGroup();
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
    // What the program started and left behind goes with it.
    killGroup();
    _group = -1;
    _result.out = out();
    _result.err = err();
    return _result;
}

std::string ChildProcess::out() const { return readFile(_outPath); }

std::string ChildProcess::err() const { return readFile(_errPath); }

ChildResult ChildProcess::run(ChildProcess& child, const std::string& outputFolder, double seconds)
{
    if (!child.start(outputFolder))
        return ChildResult();
    return child.wait(seconds);
}

void ChildProcess::record(int status)
{
    _result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    _pid = -1;
}

void ChildProcess::killGroup()
{
    if (_group > 0)
        kill(-_group, SIGKILL);
}

} // namespace quvtest
