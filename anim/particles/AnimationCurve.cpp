#include "anim/particles/AnimationCurve.h"

#include "anim/particles/TimeOrderedKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quv {

namespace {

const double missingTangent = std::numeric_limits<double>::infinity();

bool hasAny(std::uint32_t flags, std::uint32_t bits)
{
    return (flags & bits) != 0;
}

bool isBothSides(std::uint32_t flags)
{
    return hasAny(flags, AnimationCurve::Smooth | AnimationCurve::Joined);
}

// Derivative of the cubic Bezier (p0, p1, p2, p3) at parameter s.
double bezierDerivative(double p0, double p1, double p2, double p3, double s)
{
    double t = 1.0 - s;
    return 3.0 * (t * t * (p1 - p0) + 2.0 * t * s * (p2 - p1) + s * s * (p3 - p2));
}

// The in mode a middle key takes after the previous key's out side.
std::uint32_t inModeAfter(std::uint32_t previousFlags)
{
    if (!isBothSides(previousFlags)) {
        if (hasAny(previousFlags, AnimationCurve::LinearOut))
            return AnimationCurve::LinearIn;
        if (hasAny(previousFlags, AnimationCurve::ConstantOut))
            return AnimationCurve::ConstantIn;
    }
    return AnimationCurve::FreeIn;
}

// The out mode a middle key takes before the next key's in side.
std::uint32_t outModeBefore(std::uint32_t nextFlags)
{
    if (!isBothSides(nextFlags)) {
        if (hasAny(nextFlags, AnimationCurve::LinearIn))
            return AnimationCurve::LinearOut;
        if (hasAny(nextFlags, AnimationCurve::ConstantIn))
            return AnimationCurve::ConstantOut;
    }
    return AnimationCurve::FreeOut;
}

// The flags an end key takes from its only neighbour, whose facing side is
// given by the linear and constant bits passed.
std::uint32_t endFlagsFrom(std::uint32_t neighbourFlags, std::uint32_t linearBit, std::uint32_t constantBit)
{
    if (isBothSides(neighbourFlags))
        return neighbourFlags;
    if (hasAny(neighbourFlags, linearBit))
        return AnimationCurve::LinearIn | AnimationCurve::LinearOut;
    if (hasAny(neighbourFlags, constantBit))
        return AnimationCurve::ConstantIn | AnimationCurve::ConstantOut;
    return AnimationCurve::FreeIn | AnimationCurve::FreeOut;
}

} // namespace

bool AnimationCurve::Key::operator==(const Key& other) const
{
    return time == other.time && value == other.value && inTangent == other.inTangent
        && outTangent == other.outTangent && flags == other.flags;
}

bool AnimationCurve::operator==(const AnimationCurve& other) const
{
    return _keys == other._keys && _displayRange == other._displayRange;
}

double AnimationCurve::evaluate(double x) const
{
    if (_keys.empty())
        return 0.0;
    auto after = std::lower_bound(_keys.begin(), _keys.end(), x,
                                  [](const Key& key, double at) { return key.time < at; });
    if (after == _keys.end())
        return _keys.back().value;
    if (after == _keys.begin())
        return after->value;
    const Key& a = *(after - 1);
    const Key& b = *after;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    double delta = b.time - a.time;
    double s = (x - a.time) / delta;
    double t = 1.0 - s;
    double p1 = a.value + a.outTangent * delta / 3.0;
    double p2 = b.value - b.inTangent * delta / 3.0;
    return a.value * t * t * t + 3.0 * p1 * t * t * s + 3.0 * p2 * t * s * s + b.value * s * s * s;
}

std::size_t AnimationCurve::addKey(double time, double value)
{
    Key key;
    key.time = time;
    key.value = value;
    return addKey(key);
}

std::size_t AnimationCurve::addKey(const Key& key)
{
    std::size_t index = insertInTimeOrder(_keys, key);
    if (key.flags == 0) {
        _keys[index].flags = chooseFlags(index);
        takeSlopeOfOldSegment(index);
    }
    updateTangentsAround(index);
    return index;
}

std::uint32_t AnimationCurve::chooseFlags(std::size_t index) const
{
    if (_keys.size() < 2)
        return Joined;
    if (index == 0)
        return endFlagsFrom(_keys[1].flags, LinearIn, ConstantIn);
    if (index == _keys.size() - 1)
        return endFlagsFrom(_keys[index - 1].flags, LinearOut, ConstantOut);
    std::uint32_t previous = _keys[index - 1].flags;
    std::uint32_t next = _keys[index + 1].flags;
    if (hasAny(previous, Smooth) && hasAny(next, Smooth))
        return Smooth;
    if (hasAny(previous, Joined) && hasAny(next, Joined))
        return Joined;
    return inModeAfter(previous) | outModeBefore(next);
}

// A key placed on a curved segment keeps the segment's shape: its user
// tangents start as the old segment's slope at its time.
void AnimationCurve::takeSlopeOfOldSegment(std::size_t index)
{
    Key& key = _keys[index];
    if (_keys.size() <= 2 || index == 0 || index == _keys.size() - 1
        || !hasAny(key.flags, Joined | FreeIn | FreeOut))
        return;
    const Key& previous = _keys[index - 1];
    const Key& next = _keys[index + 1];
    if (std::isinf(previous.outTangent) || std::isinf(next.inTangent))
        return;
    double l = previous.time;
    double m = next.time;
    double u = (m - l) / 3.0;
    double o = (key.time - l) / (m - l);
    double valueSlope = bezierDerivative(previous.value, previous.value + previous.outTangent * u,
                                         next.value - next.inTangent * u, next.value, o);
    double timeSlope = bezierDerivative(l, l + u, m - u, m, o);
    double slope = valueSlope / timeSlope;
    if (hasAny(key.flags, Joined | FreeIn))
        key.inTangent = slope;
    if (hasAny(key.flags, Joined | FreeOut))
        key.outTangent = slope;
}

void AnimationCurve::setKeys(const std::vector<Key>& keys)
{
    if (keys == _keys)
        return;
    std::vector<Key> copy = keys; // the list may be our own
    _keys.clear();
    for (const Key& key : copy)
        addKey(key);
}

std::uint32_t AnimationCurve::normaliseTangentFlags(std::uint32_t flags)
{
    if (hasAny(flags, Smooth))
        return Smooth;
    if (hasAny(flags, Joined))
        return Joined;
    std::uint32_t in = hasAny(flags, LinearIn) ? LinearIn : hasAny(flags, ConstantIn) ? ConstantIn : FreeIn;
    std::uint32_t out = hasAny(flags, LinearOut) ? LinearOut : hasAny(flags, ConstantOut) ? ConstantOut : FreeOut;
    return in | out;
}

void AnimationCurve::setKeyTangentMode(std::size_t index, std::uint32_t flags)
{
    if (index >= _keys.size())
        return;
    std::uint32_t normalised = normaliseTangentFlags(flags);
    if (_keys[index].flags == normalised)
        return;
    _keys[index].flags = normalised;
    updateKeyTangents(index);
}

void AnimationCurve::scaleValues(double factor)
{
    if (factor == 1.0)
        return;
    for (Key& key : _keys) {
        key.value *= factor;
        if (hasAny(key.flags, Joined | FreeIn) && std::isfinite(key.inTangent))
            key.inTangent *= factor;
        if (hasAny(key.flags, Joined | FreeOut) && std::isfinite(key.outTangent))
            key.outTangent *= factor;
    }
    for (std::size_t i = 0; i < _keys.size(); ++i)
        updateKeyTangents(i);
}

void AnimationCurve::setDisplayRange(double range)
{
    _displayRange = std::fabs(range);
}

double AnimationCurve::slopeBefore(std::size_t index) const
{
    const Key& previous = _keys[index - 1];
    return (_keys[index].value - previous.value) / (_keys[index].time - previous.time);
}

double AnimationCurve::slopeAfter(std::size_t index) const
{
    const Key& next = _keys[index + 1];
    return (next.value - _keys[index].value) / (next.time - _keys[index].time);
}

void AnimationCurve::updateKeyTangents(std::size_t index)
{
    Key& key = _keys[index];
    bool first = index == 0;
    bool last = index + 1 == _keys.size();
    if (hasAny(key.flags, Smooth)) {
        if (_keys.size() < 2)
            return;
        double slope = first ? slopeAfter(index)
                     : last  ? slopeBefore(index)
                             : (slopeBefore(index) + slopeAfter(index)) / 2.0;
        key.inTangent = key.outTangent = slope;
        return;
    }
    if (hasAny(key.flags, Joined)) {
        if (key.inTangent == key.outTangent)
            return;
        if (std::isinf(key.inTangent))
            key.inTangent = key.outTangent;
        else if (std::isinf(key.outTangent))
            key.outTangent = key.inTangent;
        else
            key.inTangent = key.outTangent = (key.inTangent + key.outTangent) / 2.0;
        return;
    }
    if (!first) {
        if (hasAny(key.flags, LinearIn))
            key.inTangent = slopeBefore(index);
        else if (hasAny(key.flags, ConstantIn))
            key.inTangent = missingTangent;
    }
    if (!last) {
        if (hasAny(key.flags, LinearOut))
            key.outTangent = slopeAfter(index);
        else if (hasAny(key.flags, ConstantOut))
            key.outTangent = missingTangent;
    }
}

void AnimationCurve::updateTangentsAround(std::size_t index)
{
    updateKeyTangents(index);
    if (_keys.size() < 2)
        return;
    if (index > 0)
        updateKeyTangents(index - 1);
    if (index + 1 < _keys.size())
        updateKeyTangents(index + 1);
}

} // namespace quv
