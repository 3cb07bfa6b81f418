#include "cluster/QuvClusterClock.h"

#include "core/Quv.h"
#include "platform/Clock.h"

#include <atomic>

namespace QuvClusterClock {

namespace {

int engineFrame() { return Quv::instance()->Frame_GetNumber(); }

std::uint64_t monotonicMilliseconds()
{
    return static_cast<std::uint64_t>(quv::platform::monotonicNanoseconds() / 1000000);
}

std::atomic<FrameSource> g_frame{&engineFrame};
std::atomic<MillisecondSource> g_clock{&monotonicMilliseconds};

} // namespace

int frameNumber() { return g_frame.load()(); }

std::uint64_t milliseconds() { return g_clock.load()(); }

void setFrameSource(FrameSource source) { g_frame = source ? source : &engineFrame; }

void setMillisecondSource(MillisecondSource source) { g_clock = source ? source : &monotonicMilliseconds; }

} // namespace QuvClusterClock
