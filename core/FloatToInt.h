#pragma once
// Float to int conversion for values that come from scripts and records,
// where a plain cast of NaN or of a value outside the int range is undefined.

#include <cmath>
#include <limits>

namespace quv {

// Truncates toward zero; values outside the int range saturate, NaN gives 0.
inline int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Truncates toward zero for sizes and counts: negative values and NaN give 0,
// values above the unsigned range saturate.
inline unsigned truncateToUnsigned(double value)
{
    if (!(value > 0.0))
        return 0u;
    if (value >= 4294967296.0)
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}

// The nearest whole number, halves away from zero (as the window layer rounds
// positions to pixels).
inline float roundHalfAway(float v) { return v >= 0.0f ? std::floor(v + 0.5f) : std::ceil(v - 0.5f); }

} // namespace quv
