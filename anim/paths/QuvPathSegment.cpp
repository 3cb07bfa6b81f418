// QuvAnimationPath::Segment: one cubic of a spline channel and its arc length.

#include "anim/paths/QuvAnimationPath.h"

#include <algorithm>
#include <cmath>

using Segment = QuvAnimationPath::Segment;

Segment::Segment(const osg::Vec4d& p0, const osg::Vec4d& p1, const osg::Vec4d& p2, const osg::Vec4d& p3)
    : _p{p0, p1, p2, p3}
{
    const osg::Vec4f f0(p0), f1(p1), f2(p2), f3(p3);
    _c = (f1 - f0) * 3.0f;
    _b = (f2 - f1) * 3.0f - _c;
    _a = f3 - f0 - _c - _b;
}

osg::Vec4f Segment::evaluate(float u) const
{
    if (u == 0.0f)
        return osg::Vec4f(_p[0]);
    if (u == 1.0f)
        return osg::Vec4f(_p[3]);
    return _a * (u * u * u) + _b * (u * u) + _c * u + osg::Vec4f(_p[0]);
}

osg::Vec4f Segment::tangent(float u) const
{
    const double s = 1.0 - u;
    osg::Vec4d d = _p[0] * (-3.0 * s * s) + _p[1] * (3.0 * s * s - 6.0 * u * s) + _p[2] * (6.0 * u * s - 3.0 * u * u) +
                   _p[3] * (3.0 * u * u);
    const double length = d.length();
    if (length > 0.0)
        d /= length;
    return osg::Vec4f(d);
}

void Segment::buildLengthTable()
{
    if (!_lengths.empty())
        return;
    const double chord = (_p[3] - _p[0]).length();
    // A chord that is no number (values that are none) is measured coarsely.
    const double whole = chord >= 0.0 ? std::min(std::trunc(chord), 1000.0) : 0.0;
    const int n = std::clamp(10 * static_cast<int>(whole), 50, 1000);
    _lengths.resize(n + 1);
    _lengths[0] = 0.0;
    osg::Vec4d previous = _p[0];
    for (int i = 1; i <= n; ++i)
    {
        const osg::Vec4d here(evaluate(static_cast<float>(i) / n));
        _lengths[i] = _lengths[i - 1] + (here - previous).length();
        previous = here;
    }
}

double Segment::totalLength()
{
    buildLengthTable();
    return _lengths.back();
}

double Segment::lengthAtParameter(double u)
{
    buildLengthTable();
    if (u <= 0.0)
        return 0.0;
    if (u >= 1.0)
        return _lengths.back();
    const int n = static_cast<int>(_lengths.size()) - 1;
    const double p = n * u;
    const int i = std::min(static_cast<int>(std::floor(p)), n - 1);
    const double f = p - i;
    return _lengths[i] + (_lengths[i + 1] - _lengths[i]) * f;
}

double Segment::parameterAtLengthFraction(double fraction)
{
    buildLengthTable();
    if (fraction <= 0.0)
        return 0.0;
    if (fraction >= 1.0)
        return 1.0;
    const double total = _lengths.back();
    if (total <= 0.0)
        return 0.0;
    const double target = fraction * total;
    const int n = static_cast<int>(_lengths.size()) - 1;
    // The last entry not above the target.
    const int i = static_cast<int>(std::upper_bound(_lengths.begin(), _lengths.end(), target) - _lengths.begin()) - 1;
    if (_lengths[i] == target || i >= n)
        return static_cast<double>(i) / n;
    return (i + (target - _lengths[i]) / (_lengths[i + 1] - _lengths[i])) / n;
}
