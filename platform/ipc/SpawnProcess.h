#pragma once
// Starting a program as a child process that runs on its own: no shell, no
// quoting, the engine's environment and working folder, and none of its
// descriptors but standard input, output and error (the rest are close-on-exec).

#include <string>
#include <vector>

namespace quv {
namespace ipc {

// Starts the program with the arguments (argument 0 included); the child's
// process id, or -1 with the system's error number in `error` when it cannot
// be started (a missing or non-executable program included).
long spawnProcess(const std::string& program, const std::vector<std::string>& arguments, int& error);

} // namespace ipc
} // namespace quv
