// Distances along the position channel, and the walk at constant speed.

#include "anim/paths/QuvAnimationPath.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(const osg::Vec4f& a, const osg::Vec4f& b) { return osg::Vec4d(b - a).length(); }

} // namespace

float QuvAnimationPath::segmentLength(int channel, int first, int second)
{
    if (first == second)
        return 0.0f;
    if (isSpline(segmentMode(channel, first)))
        return static_cast<float>(getSegment(channel, first, second, false)->totalLength());
    return static_cast<float>(distance(_points[first]->channel(channel).value, _points[second]->channel(channel).value));
}

float QuvAnimationPath::segmentDuration(int first, int second, bool reverse) const
{
    if (_loopMode == 3 && second < first)
        return _times[second];
    return reverse ? _times[first] - _times[second] : _times[second] - _times[first];
}

int QuvAnimationPath::nextDefiningPoint(int channel, int index) const
{
    const int count = getControlPointCount();
    for (int step = 1; step < count; ++step)
    {
        const int j = (index + step) % count;
        if (_points[j]->defines(channel))
            return j;
    }
    return index;
}

int QuvAnimationPath::previousDefiningPoint(int channel, int index) const
{
    const int count = getControlPointCount();
    int j = index;
    for (int tries = 0; tries < count; ++tries)
    {
        j = j <= 0 ? count - 1 : j - 1;
        if (_points[j]->defines(channel))
            return j;
    }
    return index;
}

bool QuvAnimationPath::stepForward(int channel, Place& place) const
{
    const std::multimap<float, int>& keys = _channels[channel].keys;
    if (keys.size() < 2)
        return false;
    const int a = keys.begin()->second;
    const int z = keys.rbegin()->second;
    switch (_loopMode)
    {
    case 1:
        place.first = place.second < z ? nextDefiningPoint(channel, place.first) : a;
        place.second = nextDefiningPoint(channel, place.first);
        return true;
    case 2:
        if (place.reverse ? place.second > a : place.second < z)
        {
            if (place.reverse)
            {
                place.first = previousDefiningPoint(channel, place.first);
                place.second = previousDefiningPoint(channel, place.first);
            }
            else
            {
                place.first = nextDefiningPoint(channel, place.first);
                place.second = nextDefiningPoint(channel, place.first);
            }
        }
        else
        {
            // The walk turns back at the end it reached.
            std::swap(place.first, place.second);
            place.reverse = !place.reverse;
        }
        return true;
    case 3:
        break;
    default:
        if (place.second >= z)
            return false;
        break;
    }
    place.first = nextDefiningPoint(channel, place.first);
    place.second = nextDefiningPoint(channel, place.first);
    return true;
}

bool QuvAnimationPath::stepBackward(int channel, Place& place) const
{
    const std::multimap<float, int>& keys = _channels[channel].keys;
    if (keys.size() < 2)
        return false;
    const int a = keys.begin()->second;
    const int z = keys.rbegin()->second;
    switch (_loopMode)
    {
    case 1:
        place.second = place.first > a ? previousDefiningPoint(channel, place.second) : z;
        place.first = previousDefiningPoint(channel, place.second);
        return true;
    case 2:
        if (place.reverse ? place.first < z : place.first > a)
        {
            if (place.reverse)
            {
                place.second = nextDefiningPoint(channel, place.second);
                place.first = nextDefiningPoint(channel, place.second);
            }
            else
            {
                place.second = previousDefiningPoint(channel, place.second);
                place.first = previousDefiningPoint(channel, place.second);
            }
        }
        else
        {
            std::swap(place.first, place.second);
            place.reverse = !place.reverse;
        }
        return true;
    case 3:
        break;
    default:
        if (place.first <= a)
            return false;
        break;
    }
    place.second = previousDefiningPoint(channel, place.second);
    place.first = previousDefiningPoint(channel, place.second);
    return true;
}

QuvAnimationPath::Measure QuvAnimationPath::measure(int channel, const Place& place, double fraction)
{
    Measure m;
    if (isSpline(segmentMode(channel, place.first)))
        m.segment = getSegment(channel, place.first, place.second, place.reverse);
    if (m.segment)
    {
        m.total = m.segment->totalLength();
        m.done = m.segment->lengthAtParameter(fraction);
        return m;
    }
    // Every other mode, hold and jump too, is measured along the straight line.
    const osg::Vec4f& from = _points[place.first]->channel(channel).value;
    const osg::Vec4f& to = _points[place.second]->channel(channel).value;
    m.total = distance(from, to);
    m.done = distance(from, from + (to - from) * static_cast<float>(fraction));
    return m;
}

float QuvAnimationPath::advanceByDistance(int channel, float start, float signedDistance)
{
    const std::multimap<float, int>& keys = _channels[channel].keys;
    if (signedDistance == 0.0f || keys.size() < 2)
        return 0.0f;
    const bool backward = signedDistance < 0.0f;
    double c = std::fabs(signedDistance);
    if (_loopMode == 0)
    {
        const float span = keys.rbegin()->first - keys.begin()->first;
        if (backward ? start <= 0.0f : start >= span)
            return 0.0f;
    }
    else if (_loopMode >= 1 && _loopMode <= 3 && getTotalDistance() == 0.0f)
        return 0.0f; // a path that never moves would be walked round without end
    Place place;
    if (!findSegment(channel, start, backward, place))
        return 0.0f;
    double d = place.fraction;
    double change = 0.0;
    while (c > 0.0)
    {
        const double h = segmentDuration(place.first, place.second, place.reverse);
        double l = (1.0 - d) * h;
        if (backward)
            l = h - l;
        const Measure run = measure(channel, place, d);
        const double o = backward ? run.done : run.total - run.done;
        if (c < o)
        {
            if (!run.segment)
                change += c / o * l;
            else if (!backward)
            {
                const double reached = run.segment->parameterAtLengthFraction((run.done + c) / run.total);
                return static_cast<float>(change + (reached - d) * h);
            }
            else
                change += (d - run.segment->parameterAtLengthFraction((run.done - c) / run.total)) * h;
            break;
        }
        change += l;
        if (!backward)
        {
            if (!stepForward(channel, place))
                return static_cast<float>(change);
            d = 0.0;
        }
        else
        {
            if (!stepBackward(channel, place))
                break;
            d = 1.0;
        }
        c -= o;
    }
    return static_cast<float>(backward ? -change : change);
}

double QuvAnimationPath::distanceOverTime(int channel, float start, float time, bool skipInstant)
{
    if (time == 0.0f || _channels[channel].keys.size() < 2)
        return 0.0;
    Place place;
    if (!findSegment(channel, time < 0.0f ? start + time : start, false, place))
        return 0.0;
    double c = std::fabs(time);
    double d = place.fraction;
    double sum = 0.0;
    while (c > 0.0)
    {
        const double h = segmentDuration(place.first, place.second, place.reverse);
        const double m = (1.0 - d) * h;
        const Measure run = measure(channel, place, d);
        if (c < m)
        {
            if (run.segment)
                return sum + run.segment->lengthAtParameter((d * h + c) / h) - run.done;
            return sum + c / m * (run.total - run.done);
        }
        const double o = run.total - run.done;
        if (!(skipInstant && h <= 0.0))
            sum += o;
        if (!stepForward(channel, place))
            break;
        d = 0.0;
        c -= m;
    }
    return sum;
}

double QuvAnimationPath::distanceOverTimeAtSpeed(int channel, float start, float time, float speed)
{
    if (time == 0.0f || speed == 0.0f || _channels[channel].keys.size() < 2)
        return 0.0;
    Place place;
    if (!findSegment(channel, time < 0.0f ? start + time : start, false, place))
        return 0.0;
    double c = std::fabs(time);
    double d = place.fraction;
    double sum = 0.0;
    while (c > 0.0)
    {
        const Measure run = measure(channel, place, d);
        const double r = run.total - run.done;
        // Instant segments take no time.
        const double t = segmentDuration(place.first, place.second, place.reverse) == 0.0f ? 0.0 : r / speed;
        if (c < t)
            return sum + c / t * r;
        if (!stepForward(channel, place))
            return sum + r;
        d = 0.0;
        sum += r;
        c -= t;
    }
    return sum;
}

void QuvAnimationPath::computeDistances()
{
    _totalDistance = 0.0;
    _timedDistance = 0.0;
    const std::multimap<float, int>& keys = _channels[0].keys;
    if (keys.size() < 2)
        return;
    for (auto a = keys.begin(), b = std::next(a); b != keys.end(); ++a, ++b)
    {
        const double length = segmentLength(0, a->second, b->second);
        _totalDistance += length;
        if (a->first != b->first)
            _timedDistance += length;
    }
    if (_loopMode == 3)
    {
        // The closing stretch lasts the first key's time in the walks.
        const double closing = segmentLength(0, keys.rbegin()->second, keys.begin()->second);
        _totalDistance += closing;
        if (keys.begin()->first > 0.0f)
            _timedDistance += closing;
    }
}

float QuvAnimationPath::getTotalDistance()
{
    rebuild();
    if (_totalDistance < 0.0)
        computeDistances();
    return static_cast<float>(_totalDistance);
}

float QuvAnimationPath::getTimedDistance()
{
    rebuild();
    if (_totalDistance < 0.0)
        computeDistances();
    return static_cast<float>(_timedDistance);
}

float QuvAnimationPath::getDistanceAtControlPoint(int index)
{
    rebuild();
    index = checkIndex(index);
    const std::multimap<float, int>& keys = _channels[0].keys;
    if (index < 0 || keys.size() < 2)
        return 0.0f;
    double sum = 0.0;
    auto a = keys.begin();
    for (int i = 0; i < index; ++i, ++a)
    {
        auto b = std::next(a);
        if (b == keys.end())
            break;
        sum += segmentLength(0, a->second, b->second);
    }
    return static_cast<float>(sum);
}

float QuvAnimationPath::getDistanceAtTime(float x)
{
    rebuild();
    if (x == 0.0f)
        return 0.0f;
    const float duration = getDuration();
    const float total = getTotalDistance();
    if (duration <= 0.0f || total <= 0.0f)
        return 0.0f;
    if (_loopMode == 0)
        x = std::clamp(x, 0.0f, duration);
    const Channel& position = _channels[0];
    if (position.constantSpeedOn)
    {
        if (total != getTimedDistance())
            return static_cast<float>(distanceOverTimeAtSpeed(0, 0.0f, x, position.constantSpeed));
        return x * position.constantSpeed;
    }
    const float k = std::trunc(x / duration);
    return static_cast<float>(distanceOverTime(0, k * duration, x - k * duration, false) + k * total);
}

float QuvAnimationPath::getTimeAtDistance(float s)
{
    rebuild();
    if (s == 0.0f)
        return 0.0f;
    const float duration = getDuration();
    if (duration <= 0.0f)
        return 0.0f;
    float time;
    const Channel& position = _channels[0];
    if (position.constantSpeedOn)
    {
        const float v = position.constantSpeed;
        if (v == 0.0f)
            return 0.0f;
        // Only the part of the distance that lies on timed segments takes time.
        if (getTotalDistance() != getTimedDistance())
            s = static_cast<float>(distanceOverTime(0, 0.0f, advanceByDistance(0, 0.0f, s), true));
        time = s / v;
    }
    else
    {
        const float total = getTotalDistance();
        if (total <= 0.0f)
            return 0.0f;
        const float k = std::trunc(s / total);
        time = advanceByDistance(0, k * duration, s - k * total) + k * duration;
    }
    if (_loopMode == 0)
        time = std::clamp(time, 0.0f, duration);
    return time;
}

float QuvAnimationPath::getTimeAtControlPoint(int index)
{
    rebuild();
    index = checkIndex(index);
    if (index < 0)
        return 0.0f;
    const Channel& position = _channels[0];
    if (!position.constantSpeedOn)
        return _times[index] - _times.front();
    const float v = position.constantSpeed;
    if (v == 0.0f)
        return 0.0f;
    if (getTotalDistance() != getTimedDistance())
        return getTimeAtDistance(getDistanceAtControlPoint(index));
    return getDistanceAtControlPoint(index) / v;
}
