#include "core/Clock.h"

#include "platform/Clock.h"

#include <cstdint>

namespace quv {

double getTime()
{
    // A function-local static is initialised exactly once even when threads
    // race on the first call, so every caller measures from one origin.
    static const std::int64_t origin = platform::monotonicNanoseconds();
    // Subtracting in integers keeps full nanosecond precision however long the
    // machine has been up.
    return static_cast<double>(platform::monotonicNanoseconds() - origin) * 1e-9;
}

} // namespace quv
