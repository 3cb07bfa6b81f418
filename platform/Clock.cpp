#include "platform/Clock.h"

#include <time.h>

namespace quv {
namespace platform {

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace platform
} // namespace quv
