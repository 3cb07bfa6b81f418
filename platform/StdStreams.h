#pragma once
// The process's standard output and error streams.

namespace quv {
namespace platform {

// Points standard output and standard error (file descriptors 1 and 2, so
// every stream writing there follows) at the file, appending, and makes C
// stdio unbuffered; false, with nothing changed, when the file cannot be
// opened.
bool redirectStandardStreams(const char* path);

} // namespace platform
} // namespace quv
