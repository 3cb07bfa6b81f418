#pragma once
// Float to int conversion for values that come from scripts and records,
// where a plain cast of NaN or of a value outside the int range is undefined.

#include <cmath>
#include <limits>

namespace quv {

// Truncates toward zero; values outside the int range saturate, NaN gives 0.
inline int truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace quv
