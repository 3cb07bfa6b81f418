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

} // namespace platform
} // namespace quv
