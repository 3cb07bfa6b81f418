#pragma once
// The operating system's clocks: the monotonic one for quv::getTime, and the
// local calendar time for names stamped with the moment they were made.

#include <cstdint>

namespace quv {
namespace platform {

// Nanoseconds on a clock that never jumps backwards (its origin is arbitrary,
// usually the boot); 0 when the clock cannot be read.
std::int64_t monotonicNanoseconds();

// A moment of the local calendar (time zone of the process).
struct LocalTime
{
    int year = 0;        // e.g. 2026
    int month = 0;       // 1 .. 12
    int day = 0;         // 1 .. 31
    int hour = 0;        // 0 .. 23
    int minute = 0;      // 0 .. 59
    int second = 0;      // 0 .. 60
    int millisecond = 0; // 0 .. 999
};

// The current local time to the millisecond; all zeros when it cannot be read.
LocalTime localTimeNow();

} // namespace platform
} // namespace quv
