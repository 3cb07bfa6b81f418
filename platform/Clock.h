#pragma once
// The operating system's monotonic clock, for quv::getTime.

#include <cstdint>

namespace quv {
namespace platform {

// Nanoseconds on a clock that never jumps backwards (its origin is arbitrary,
// usually the boot); 0 when the clock cannot be read.
std::int64_t monotonicNanoseconds();

} // namespace platform
} // namespace quv
