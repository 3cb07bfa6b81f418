#include "anim/paths/QuvAnimationPath.h"

#include "core/MatrixUtils.h"

#include <osg/Matrixf>
#include <osg/Notify>
#include <osg/Quat>
#include <osg/Vec3f>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The remainder of x by m, never negative.
float positiveMod(float x, float m)
{
    float r = std::fmod(x, m);
    return r < 0.0f ? r + m : r;
}

} // namespace

QuvAnimationPath::QuvAnimationPath()
{
    for (int i = 0; i < channelCount; ++i)
        _channels[i].number = i;
    _channels[1].defaults.set(0.0f, 0.0f, 0.0f, 1.0f);
    _channels[2].defaults.set(1.0f, 1.0f, 1.0f, 0.0f);
    for (Channel& c : _channels)
        c.current = c.defaults;
}

QuvAnimationPath::~QuvAnimationPath()
{
    for (const auto& point : _points)
        point->removeObserver(this);
}

// ---- Linkable

int QuvAnimationPath::getSourceType() const
{
    int mask = _channelMask;
    if (_autoRotate && (mask & 1))
        mask |= 2;
    return mask;
}

bool QuvAnimationPath::getPosition(float* xyz, int)
{
    std::copy(_channels[0].current.ptr(), _channels[0].current.ptr() + 3, xyz);
    return true;
}

bool QuvAnimationPath::getOrientation(float* xyzw, int)
{
    std::copy(_channels[1].current.ptr(), _channels[1].current.ptr() + 4, xyzw);
    return true;
}

bool QuvAnimationPath::getScale(float* xyz, int)
{
    std::copy(_channels[2].current.ptr(), _channels[2].current.ptr() + 3, xyz);
    return true;
}

// ---- Points

void QuvAnimationPath::addControlPoint(QuvControlPoint* point, float time)
{
    if (!point)
        return;
    if (!(time > 0.0f))
        time = 0.0f;
    auto at = std::upper_bound(_times.begin(), _times.end(), time);
    const auto offset = at - _times.begin();
    _times.insert(at, time);
    _points.insert(_points.begin() + offset, point);
    point->addObserver(this);
    markPointsDirty();
    _channelMask |= point->getDefinedMask();
    resetValues();
}

bool QuvAnimationPath::occursOnce(const QuvControlPoint* point) const
{
    return std::count_if(_points.begin(), _points.end(), [point](const auto& p) { return p.get() == point; }) == 1;
}

void QuvAnimationPath::removeControlPoint(int index)
{
    index = checkIndex(index);
    if (index < 0)
        return;
    osg::ref_ptr<QuvControlPoint> point = _points[index];
    if (occursOnce(point.get()))
        point->removeObserver(this);
    _points.erase(_points.begin() + index);
    _times.erase(_times.begin() + index);
    markPointsDirty();
}

void QuvAnimationPath::clearControlPoints()
{
    for (const auto& point : _points)
        point->removeObserver(this);
    _points.clear();
    _times.clear();
    markPointsDirty();
    rebuild();
}

int QuvAnimationPath::checkIndex(int index) const
{
    const int count = getControlPointCount();
    if (index < 0)
        index += count;
    return index >= 0 && index < count ? index : -1;
}

QuvControlPoint* QuvAnimationPath::getControlPoint(int index) const
{
    index = checkIndex(index);
    return index < 0 ? nullptr : _points[index].get();
}

float QuvAnimationPath::getControlPointTime(int index) const
{
    index = checkIndex(index);
    return index < 0 ? 0.0f : _times[index];
}

// ---- Settings and change tracking

void QuvAnimationPath::setLoopMode(int mode)
{
    if (_loopMode == mode)
        return;
    _loopMode = mode;
    invalidate();
}

void QuvAnimationPath::setInterpolationMode(int channel, int mode)
{
    if (_channels[channel].mode == mode)
        return;
    _channels[channel].mode = mode;
    if (channel == 0)
        invalidate();
}

void QuvAnimationPath::setConstantSpeed(int channel, bool on)
{
    if (_channels[channel].constantSpeedOn == on)
        return;
    _channels[channel].constantSpeedOn = on;
    if (channel == 0)
        _eventsDirty = true;
}

void QuvAnimationPath::setConstantSpeedValue(int channel, float speed)
{
    Channel& c = _channels[channel];
    if (c.constantSpeed == speed)
        return;
    c.constantSpeed = speed;
    if (channel == 0 && c.constantSpeedOn)
        _eventsDirty = true;
}

void QuvAnimationPath::invalidate()
{
    _eventsDirty = true;
    _totalDistance = -1.0;
    _timedDistance = -1.0;
}

void QuvAnimationPath::markPointsDirty()
{
    _pointsDirty = true;
    invalidate();
}

void QuvAnimationPath::pointChanged(QuvControlPoint*, int channel)
{
    _channels[channel].caches.clear();
    invalidate();
}

void QuvAnimationPath::pointStructureChanged(QuvControlPoint*) { markPointsDirty(); }

// ---- Keys

void QuvAnimationPath::rebuildChannel(Channel& c)
{
    c.keys.clear();
    c.caches.clear();
    for (int i = 0; i < getControlPointCount(); ++i)
        if (_points[i]->defines(c.number))
            c.keys.emplace(_times[i], i);
    if (c.keys.size() < 2 || _points.size() < 2)
        return;
    // A channel that starts late or ends early holds its end values outside
    // its own points, so every channel spans the whole path.
    const auto first = *c.keys.begin();
    const auto last = *c.keys.rbegin();
    if (first.first != _times.front())
        c.keys.emplace_hint(c.keys.begin(), _times.front(), first.second);
    if (last.first != _times.back())
        c.keys.emplace(_times.back(), last.second);
}

void QuvAnimationPath::rebuild()
{
    if (!_pointsDirty)
        return;
    for (Channel& c : _channels)
        rebuildChannel(c);
    _channelMask = 0;
    for (const auto& point : _points)
        _channelMask |= point->getDefinedMask();
    _pointsDirty = false;
    resetValues();
    _eventsDirty = true;
}

void QuvAnimationPath::resetValues()
{
    for (Channel& c : _channels)
    {
        c.current = c.defaults;
        if (!(_channelMask & (1 << c.number)))
            continue;
        for (const auto& point : _points)
            if (point->defines(c.number))
            {
                point->notifyRead();
                c.current = point->channel(c.number).value;
                break;
            }
    }
    osg::Vec4f facing;
    if (_autoRotate && (_channelMask & 1) && tangentOrientation(0.0f, facing))
        _channels[1].current = facing;
}

// ---- Evaluation

bool QuvAnimationPath::findSegment(int channel, float x, bool backward, Place& place)
{
    const std::multimap<float, int>& keys = _channels[channel].keys;
    place = Place();
    if (keys.empty())
        return false;
    auto atKeys = [&](std::multimap<float, int>::const_iterator a, float fraction) {
        place.first = a->second;
        place.second = std::next(a)->second;
        place.fraction = fraction;
        return true;
    };
    const int firstPoint = keys.begin()->second;
    if (keys.size() == 1)
    {
        place.first = place.second = firstPoint;
        return true;
    }
    const float f = keys.begin()->first;
    const float h = keys.rbegin()->first;
    const float m = h - f;
    const auto secondToLast = std::prev(keys.end(), 2);
    // Keys that all share one time, or a closed loop of no length, have no
    // span to repeat: the first point stands for every time.
    const bool noSpan = ((_loopMode == 1 || _loopMode == 2) && m == 0.0f) || (_loopMode == 3 && h == 0.0f);
    if (noSpan)
    {
        place.first = place.second = firstPoint;
        return true;
    }
    float o = 0.0f;
    switch (_loopMode)
    {
    case 1:
    {
        const float r = positiveMod(x, m);
        o = (r == 0.0f && x != 0.0f) ? h : f + r;
        break;
    }
    case 2:
    {
        double k = std::trunc(static_cast<double>(x) / m);
        if (x < 0.0f)
        {
            x = positiveMod(x, m);
            k = 1.0 - k;
        }
        o = std::fmod(x, m);
        if (std::fmod(k, 2.0) == 1.0)
        {
            place.reverse = true;
            o = m - o;
        }
        o += f;
        break;
    }
    case 3:
        if (x >= 0.0f && x < m)
            o = f + std::fmod(x, m);
        else
        {
            if (x < 0.0f)
                x = positiveMod(x, h);
            o = std::fmod(f + x, h);
            if (o < f)
            {
                // The closing stretch from the last point back to the first.
                place.first = keys.rbegin()->second;
                place.second = firstPoint;
                place.fraction = o / f;
                return true;
            }
        }
        break;
    default:
        o = f + x;
        if (!(o > f))
            return atKeys(keys.begin(), 0.0f);
        if (o >= h)
            return atKeys(secondToLast, 1.0f);
        break;
    }
    // A walk along the direction of travel takes the segment that starts at a
    // key exactly at o; a walk against it the segment that ends there.
    auto t = backward == place.reverse ? keys.upper_bound(o) : keys.lower_bound(o);
    if (t == keys.end())
        return atKeys(secondToLast, 1.0f);
    if (t == keys.begin())
        return atKeys(keys.begin(), 0.0f);
    auto p = std::prev(t);
    place.first = p->second;
    place.second = t->second;
    place.fraction = t->first == p->first ? 0.0f : (o - p->first) / (t->first - p->first);
    if (place.reverse)
    {
        std::swap(place.first, place.second);
        place.fraction = 1.0f - place.fraction;
    }
    return true;
}

int QuvAnimationPath::segmentMode(int channel, int first) const
{
    const int own = _points[first]->channel(channel).mode;
    return own != 0 ? own : _channels[channel].mode;
}

QuvAnimationPath::Segment* QuvAnimationPath::getSegment(int channel, int first, int second, bool reverse)
{
    if (first == second)
        return nullptr;
    std::vector<osg::ref_ptr<PointCache>>& caches = _channels[channel].caches;
    if (caches.size() < _points.size())
        caches.resize(_points.size());
    osg::ref_ptr<PointCache>& cache = caches[first];
    if (!cache)
        cache = new PointCache;
    std::unique_ptr<Segment>& segment = reverse ? cache->reverse : cache->forward;
    if (!segment)
    {
        const QuvControlPoint::ChannelData& a = _points[first]->channel(channel);
        const QuvControlPoint::ChannelData& b = _points[second]->channel(channel);
        // Run backwards, the later point leaves through its in-data and the
        // earlier one is reached through its out-data: the same curve.
        if (reverse)
            segment = std::make_unique<Segment>(a.value, a.in, b.out, b.value);
        else
            segment = std::make_unique<Segment>(a.value, a.out, b.in, b.value);
    }
    return segment.get();
}

osg::Vec4f QuvAnimationPath::evaluateChannel(int channel, const Place& place)
{
    QuvControlPoint* a = _points[place.first].get();
    QuvControlPoint* b = _points[place.second].get();
    a->notifyRead();
    if (b != a)
        b->notifyRead();
    const osg::Vec4f& from = a->channel(channel).value;
    const osg::Vec4f& to = b->channel(channel).value;
    if (place.first == place.second)
        return from;
    const int mode = segmentMode(channel, place.first);
    if (isSpline(mode))
        return getSegment(channel, place.first, place.second, place.reverse)->evaluate(place.fraction);
    if (mode == 4)
        return place.fraction < 1.0f ? from : to;
    if (mode == 5)
        return place.fraction <= 0.0f ? from : to;
    if (channel == 1)
    {
        osg::Quat q;
        q.slerp(place.fraction, osg::Quat(from), osg::Quat(to));
        return osg::Vec4f(q.x(), q.y(), q.z(), q.w());
    }
    return from + (to - from) * place.fraction;
}

int QuvAnimationPath::evaluate(float curveTime, osg::Vec4f* values)
{
    int mask = 0;
    Place place;
    for (int c = 0; c < channelCount; ++c)
        if (findSegment(c, curveTime, false, place))
        {
            values[c] = evaluateChannel(c, place);
            mask |= 1 << c;
        }
    osg::Vec4f facing;
    if (_autoRotate && (mask & 1) && tangentOrientation(curveTime, facing))
    {
        values[1] = facing;
        mask |= 2;
    }
    return mask;
}

bool QuvAnimationPath::tangentOrientation(float curveTime, osg::Vec4f& orientation)
{
    Place place;
    if (!findSegment(0, curveTime, false, place))
        return false;
    osg::Vec4f direction;
    if (isSpline(segmentMode(0, place.first)))
    {
        if (Segment* segment = getSegment(0, place.first, place.second, place.reverse))
            direction = segment->tangent(place.fraction);
    }
    else if (place.first != place.second)
        direction = _points[place.second]->channel(0).value - _points[place.first]->channel(0).value;
    if (direction.length2() == 0.0f)
        return false;
    const osg::Quat q =
        MatrixUtils::lookAtQuat(osg::Vec3d(), osg::Vec3d(direction.x(), direction.y(), direction.z()), 0.0);
    orientation.set(q.x(), q.y(), q.z(), q.w());
    return true;
}

// ---- Time

void QuvAnimationPath::reset()
{
    _time = 0.0f;
    _curveTime = 0.0f;
    resetValues();
}

void QuvAnimationPath::setTime(float time)
{
    reset();
    update(time, Force);
}

void QuvAnimationPath::updateFrame(float dt) { update(dt, ScaleBySpeed | RunEvents); }

void QuvAnimationPath::update(float dt, int options)
{
    if (!(options & Force) && (_paused || !GetObjectActive()))
        return;
    rebuild();
    const bool events = options & RunEvents;
    if (events)
    {
        if (_eventsDirty)
        {
            recomputeEvents();
            _eventsDirty = false;
        }
        beginEvents();
    }
    if (options & ScaleBySpeed)
        dt *= _speed;
    _time += dt;
    const Channel& position = _channels[0];
    if (position.constantSpeedOn)
        _curveTime += advanceByDistance(0, _curveTime, dt * position.constantSpeed);
    else
        _curveTime += dt;
    osg::Vec4f values[channelCount];
    const int found = evaluate(_curveTime, values);
    _channelMask |= found;
    for (int c = 0; c < channelCount; ++c)
        if (found & (1 << c))
            _channels[c].current = values[c];
    if (_loopMode == 0)
    {
        const float span = _times.empty() ? 0.0f : _times.back() - _times.front();
        if (_curveTime <= 0.0f || _points.size() < 2)
            _curveTime = _time = 0.0f;
        else if (_curveTime >= span)
        {
            _curveTime = span;
            _time = getDuration();
        }
    }
    if (events)
    {
        checkEvents();
        sendPendingEvents();
    }
}

float QuvAnimationPath::getDuration()
{
    if (_points.size() < 2)
        return 0.0f;
    const Channel& position = _channels[0];
    if (position.constantSpeedOn)
        return position.constantSpeed == 0.0f ? 0.0f : getTimedDistance() / position.constantSpeed;
    return _loopMode == 3 ? _times.back() : _times.back() - _times.front();
}

void QuvAnimationPath::getMatrixAtTime(float time, float* out)
{
    rebuild();
    const Channel& position = _channels[0];
    if (position.constantSpeedOn)
        time = advanceByDistance(0, 0.0f, time * position.constantSpeed);
    osg::Vec4f values[channelCount];
    const int found = evaluate(time, values);
    osg::Matrixf m;
    if (found & 4)
        m = osg::Matrixf::scale(values[2].x(), values[2].y(), values[2].z());
    if (found & 2)
        m.postMult(osg::Matrixf::rotate(osg::Quat(values[1])));
    if (found & 1)
        m.setTrans(values[0].x(), values[0].y(), values[0].z());
    std::copy(m.ptr(), m.ptr() + 16, out);
}

void QuvAnimationPath::computeTangents(int channel)
{
    rebuild();
    const std::multimap<float, int>& keys = _channels[channel].keys;
    if (keys.size() <= 2)
    {
        osg::notify(osg::WARN) << "** WARNING: Need at least three control points to calculate tangents" << std::endl;
        return;
    }
    // The key list is copied: setting in-data and out-data releases caches only,
    // but the values are read before any point is written.
    std::vector<int> order;
    for (const auto& key : keys)
        order.push_back(key.second);
    std::vector<osg::Vec3f> values;
    for (int index : order)
    {
        const osg::Vec4f& v = _points[index]->channel(channel).value;
        values.emplace_back(v.x(), v.y(), v.z());
    }
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const osg::Vec3f& cur = values[i];
        osg::Vec3f u = values[(i + n - 1) % n] - cur;
        osg::Vec3f v = values[(i + 1) % n] - cur;
        const float lu = u.length();
        const float lv = v.length();
        if (lu > 0.0f)
            u /= lu;
        if (lv > 0.0f)
            v /= lv;
        osg::Vec3f s = u + v;
        if (s.length() > 0.0f)
            s.normalize();
        osg::Vec3f t = (u ^ s) ^ s;
        if (t.length() > 0.0f)
            t.normalize();
        t *= 0.5f * std::min(lu, lv);
        QuvControlPoint* point = _points[order[i]].get();
        point->setDataOut(channel, osg::Vec4f(cur + t, 0.0f));
        point->setDataIn(channel, osg::Vec4f(cur - t, 0.0f));
    }
}
