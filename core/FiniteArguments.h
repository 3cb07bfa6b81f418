#pragma once
// Script values that size a loop, a buffer, a count or a time step must be
// finite: an infinite time step walks a looping path without end, and a NaN
// count becomes whatever its conversion makes of it. The members that take
// such values refuse a non-finite one before they change anything, so the
// old value stays, with one warning line that names the member.

#include <osg/Notify>

#include <cmath>
#include <initializer_list>

namespace quv {

// True when every value is finite; otherwise logs
// "** WARNING: <member> refused a non-finite value" once and returns false.
inline bool acceptFinite(const char* member, std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
        {
            osg::notify(osg::WARN) << "** WARNING: " << member << " refused a non-finite value" << std::endl;
            return false;
        }
    return true;
}

} // namespace quv
