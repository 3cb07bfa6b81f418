#include "anim/paths/QuvControlPoint.h"

#include <algorithm>

namespace {

// Exact comparison in which a NaN always differs.
bool differs(const osg::Vec4f& a, const osg::Vec4f& b)
{
    for (int i = 0; i < 4; ++i)
        if (!(a[i] == b[i]))
            return true;
    return false;
}

} // namespace

const osg::Vec4f& QuvControlPoint::readValue(int channel)
{
    notifyRead();
    return _channels[channel].value;
}

bool QuvControlPoint::getPosition(float* xyz, int)
{
    const osg::Vec4f& v = readValue(0);
    std::copy(v.ptr(), v.ptr() + 3, xyz);
    return true;
}

void QuvControlPoint::setPosition(float x, float y, float z, int) { setData(0, osg::Vec4f(x, y, z, 0.0f)); }

bool QuvControlPoint::getOrientation(float* xyzw, int)
{
    const osg::Vec4f& v = readValue(1);
    std::copy(v.ptr(), v.ptr() + 4, xyzw);
    return true;
}

void QuvControlPoint::setOrientation(float x, float y, float z, float w, int) { setData(1, osg::Vec4f(x, y, z, w)); }

bool QuvControlPoint::getScale(float* xyz, int)
{
    const osg::Vec4f& v = readValue(2);
    std::copy(v.ptr(), v.ptr() + 3, xyz);
    return true;
}

void QuvControlPoint::setScale(float x, float y, float z, int) { setData(2, osg::Vec4f(x, y, z, 0.0f)); }

void QuvControlPoint::setData(int channel, const osg::Vec4f& value)
{
    ChannelData& c = _channels[channel];
    bool changed = false;
    if (differs(c.value, value))
    {
        c.value = value;
        changed = true;
    }
    if (!c.inSet && differs(c.in, value))
    {
        c.in = value;
        changed = true;
    }
    if (!c.outSet && differs(c.out, value))
    {
        c.out = value;
        changed = true;
    }
    if (changed)
        notifyChanged(channel);
    setDefined(channel, true);
}

void QuvControlPoint::setDataIn(int channel, const osg::Vec4f& value)
{
    ChannelData& c = _channels[channel];
    c.inSet = true;
    if (differs(c.in, value))
    {
        c.in = value;
        notifyChanged(channel);
    }
}

void QuvControlPoint::setDataOut(int channel, const osg::Vec4f& value)
{
    ChannelData& c = _channels[channel];
    c.outSet = true;
    if (differs(c.out, value))
    {
        c.out = value;
        notifyChanged(channel);
    }
}

void QuvControlPoint::setInterpolationMode(int channel, int mode)
{
    if (_channels[channel].mode == mode)
        return;
    _channels[channel].mode = mode;
    notifyChanged(channel);
}

void QuvControlPoint::setDefined(int channel, bool defined)
{
    if (_channels[channel].defined == defined)
        return;
    _channels[channel].defined = defined;
    _mask = 0;
    for (int i = 0; i < channelCount; ++i)
        if (_channels[i].defined)
            _mask |= 1 << i;
    notifyStructureChanged();
}

void QuvControlPoint::addObserver(Observer* observer)
{
    if (std::find(_observers.begin(), _observers.end(), observer) == _observers.end())
        _observers.push_back(observer);
}

void QuvControlPoint::removeObserver(Observer* observer)
{
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

// A path only drops caches when told: the observer list does not change during a notice.
void QuvControlPoint::notifyChanged(int channel)
{
    for (Observer* o : _observers)
        o->pointChanged(this, channel);
}

void QuvControlPoint::notifyStructureChanged()
{
    for (Observer* o : _observers)
        o->pointStructureChanged(this);
}
