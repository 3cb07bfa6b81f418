#pragma once
// A child process started held: it is made at once (so its id is known and
// the parent can prepare what the child will read, such as its shared
// block), but runs nothing of the program until the parent releases it.
// The child waits on a close-on-exec pipe and then replaces itself with the
// program (no shell, no quoting); between fork and exec it makes only
// async-signal-safe calls. It inherits standard input, output and error
// (optionally other descriptors for output and error) and an empty signal
// mask; every other descriptor of the engine is close-on-exec.

#include <memory>
#include <string>
#include <vector>

namespace quv {
namespace ipc {

class HeldProcess
{
public:
    // Starts the program with the arguments (argument 0 included), held.
    // outputFd and errorFd, when not -1, become the child's descriptors 1 and
    // 2. Null, with the system's error number in `error`, when the process
    // cannot be made.
    static std::unique_ptr<HeldProcess> start(const std::string& program, const std::vector<std::string>& arguments,
                                              int outputFd, int errorFd, int& error);

    // A child never released ends without running the program.
    ~HeldProcess();
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    // The child's process id.
    long pid() const { return _pid; }
    // Lets the child run the program; false when it was already released or
    // has gone. A program that cannot be run ends the child with 127.
    bool release();

private:
    HeldProcess(long pid, int startFd) : _pid(pid), _startFd(startFd) {}

    long _pid;
    int _startFd; // the pipe's write end; -1 once released
};

// Ends the child process at once (SIGKILL: it cannot be blocked) and waits
// for it; false when it is not a child of this process.
bool killChild(long pid);
// Collects a child that has ended, without waiting; true when it was collected.
bool reapChild(long pid);
// Whether a process of that id exists (one of another user counts).
bool processExists(long pid);
// This process's id.
long currentProcessId();
// The folder of the running program; empty when unknown.
std::string executableFolder();

} // namespace ipc
} // namespace quv
