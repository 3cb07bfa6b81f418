#pragma once
// The process's standard output and error streams.

namespace quv {
namespace platform {

// Points standard output and standard error (file descriptors 1 and 2, so
// every stream writing there follows) at the file, appending, and makes C
// stdio unbuffered; false, with nothing changed, when the file cannot be
// opened.
bool redirectStandardStreams(const char* path);

// Opens each of file descriptors 0, 1 and 2 that is closed on /dev/null
// (standard input for reading, the others for writing), so that the next
// file the process opens cannot take the number and receive its prints. A
// descriptor /dev/null cannot be opened for stays closed.
void openClosedStandardStreams();

// Flushes the standard streams (C stdio and the C++ streams) and ends the
// process with the code at once, running no static destructor and no exit
// handler: for a program that leaves a thread inside what they would destroy.
[[noreturn]] void flushAndExit(int code);

} // namespace platform
} // namespace quv
