#pragma once
// Runs a program in a process group of its own: programs of the build (the
// runner stand-in, the bridge's test host) run there because the engine and
// the bridge exist once per process. Output goes to files that the test reads
// while the program runs and afterwards. The wait is bounded: a program that
// outlives it is killed with everything it started, and whatever the program
// left running in its group is killed when it ends, so no test leaves a
// process behind.

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quvtest {

struct ChildResult
{
    int exitCode = -1;     // -1 when the process did not exit by itself
    int signal = 0;        // the signal that ended it; 0 when it exited
    bool timedOut = false; // the wait's limit ran out and the group was killed
    std::string out;
    std::string err;
};

class ChildProcess
{
public:
    // A program with its arguments; the environment is the test's, changed by
    // setEnv and unsetEnv.
    ChildProcess(std::string program, std::vector<std::string> arguments);
    // Kills the group when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void setEnv(const std::string& name, const std::string& value) { _environment[name] = value; }
    void unsetEnv(const std::string& name) { _environment.erase(name); }
    // The folder the program starts in (the test's own when empty).
    void setWorkingDirectory(const std::string& folder) { _workingDirectory = folder; }
    // The file standard input reads (a terminal's device, say); /dev/null when empty.
    void setStandardInput(const std::string& path) { _inPath = path; }
    // Starts the program with file descriptor 1 closed (out() stays empty).
    void closeStandardOutput() { _closeOut = true; }

    // Starts the process with its output going to files in the folder, which
    // hold nothing of an earlier run once it returns; false when it cannot be
    // started (a program that cannot be run exits with 127).
    bool start(const std::string& outputFolder);
    // Whether the process still runs.
    bool running();
    // The process id while it runs (for signals); -1 before start and after the end.
    pid_t pid() const { return _pid; }
    // Waits up to the limit, kills the group when the process is still there,
    // and returns what it did.
    ChildResult wait(double seconds);
    // What the program wrote to its standard output and error so far.
    std::string out() const;
    std::string err() const;

    // Runs the program to its end (bounded) and returns what it did.
    static ChildResult run(ChildProcess& child, const std::string& outputFolder, double seconds = 60.0);

private:
    void record(int status);
    void killGroup();

    std::string _program;
    std::vector<std::string> _arguments;
    std::map<std::string, std::string> _environment;
    std::string _workingDirectory;
    std::string _inPath;
    bool _closeOut = false;
    std::string _outPath;
    std::string _errPath;
    pid_t _pid = -1;
    pid_t _group = -1;
    ChildResult _result;
};

} // namespace quvtest
