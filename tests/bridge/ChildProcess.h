#pragma once
// Runs a program of the build (the runner stand-in, the bridge's test host)
// in a process of its own, since the bridge runs once per process. Output
// goes to files that the test reads afterwards; the wait is bounded and a
// process that outlives it is killed, so no test leaves one behind.

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quvtest {

struct ChildResult
{
    int exitCode = -1; // -1 when the process was killed or did not end normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

class ChildProcess
{
public:
    // A program with its arguments; the environment is the test's, changed by
    // setEnv and unsetEnv.
    ChildProcess(std::string program, std::vector<std::string> arguments)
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

    void setEnv(const std::string& name, const std::string& value) { _environment[name] = value; }
    void unsetEnv(const std::string& name) { _environment.erase(name); }
    // The folder the program starts in (the test's own when empty).
    void setWorkingDirectory(const std::string& folder) { _workingDirectory = folder; }

    // Starts the process; its output goes to files in the folder.
    bool start(const std::string& outputFolder)
    {
        _outPath = outputFolder + "/child.out";
        _errPath = outputFolder + "/child.err";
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
        _pid = fork();
        if (_pid == 0)
        {
            int out = open(_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (!_workingDirectory.empty() && chdir(_workingDirectory.c_str()) != 0)
                _exit(126);
            execve(_program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        return _pid > 0;
    }

    // Whether the process still runs.
    bool running()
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

    // Waits up to the limit, kills the process when it is still there, and
    // returns what it did.
    ChildResult wait(double seconds)
    {
        for (int i = 0; running() && i < seconds * 100; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running())
        {
            _result.timedOut = true;
            kill(_pid, SIGKILL);
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
        _result.out = readAll(_outPath);
        _result.err = readAll(_errPath);
        return _result;
    }

    ~ChildProcess()
    {
        if (running())
        {
            kill(_pid, SIGKILL);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }

    // Runs the program to its end (bounded) and returns what it did.
    static ChildResult run(ChildProcess& child, const std::string& outputFolder, double seconds = 60.0)
    {
        if (!child.start(outputFolder))
            return ChildResult();
        return child.wait(seconds);
    }

private:
    void record(int status)
    {
        _result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
    }

    static std::string readAll(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string _program;
    std::vector<std::string> _arguments;
    std::map<std::string, std::string> _environment;
    std::string _workingDirectory;
    std::string _outPath;
    std::string _errPath;
    pid_t _pid = -1;
    ChildResult _result;
};

} // namespace quvtest
