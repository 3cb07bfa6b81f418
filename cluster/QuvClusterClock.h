#pragma once
// The frame number and the millisecond clock the cluster's master and client
// read. Both are replaceable, so that a master and its clients can run in one
// process (tests, the benchmark) with frame numbers of their own.

#include <cstdint>

namespace QuvClusterClock {

using FrameSource = int (*)();
using MillisecondSource = std::uint64_t (*)();

// The core's frame number, unless replaced.
int frameNumber();
// Milliseconds on the monotonic clock, unless replaced.
std::uint64_t milliseconds();
// Replaces the sources; null restores the default.
void setFrameSource(FrameSource source);
void setMillisecondSource(MillisecondSource source);

} // namespace QuvClusterClock
