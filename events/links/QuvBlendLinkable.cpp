#include "events/links/QuvBlendLinkable.h"

#include "events/links/QuvReentryGuard.h"

#include <osg/Quat>

QuvBlendLinkable::QuvBlendLinkable(quv::Linkable* begin, quv::Linkable* end) : _begin(begin), _end(end) {}

QuvBlendLinkable::~QuvBlendLinkable() = default;

void QuvBlendLinkable::Remove()
{
    quv::Linkable::Remove();
    _begin = nullptr;
    _end = nullptr;
}

void QuvBlendLinkable::setBlend(float value, int mask)
{
    if (mask & 1)
        _positionFactor = value;
    if (mask & 2)
        _orientationFactor = value;
    if (mask & 4)
        _scaleFactor = value;
}

float QuvBlendLinkable::getBlend(int channel) const
{
    switch (channel)
    {
    case 2: return _orientationFactor;
    case 4: return _scaleFactor;
    default: return _positionFactor;
    }
}

int QuvBlendLinkable::getSourceType() const
{
    return (_begin ? _begin->getSourceType() : 0) | (_end ? _end->getSourceType() : 0);
}

bool QuvBlendLinkable::blendVector(Getter get, float t, float* out, int mode, bool& busy)
{
    QuvReentryGuard guard(busy);
    if (!guard.entered())
        return false;
    osg::ref_ptr<quv::Linkable> begin = _begin, end = _end;
    // Exactly 0 or 1 reads one side only, so a side that cannot answer does not matter.
    if (t == 0.0f)
        return begin && ((*begin).*get)(out, mode);
    if (t == 1.0f)
        return end && ((*end).*get)(out, mode);
    float a[3] = {0.0f, 0.0f, 0.0f};
    float b[3] = {0.0f, 0.0f, 0.0f};
    if (!begin || !((*begin).*get)(a, mode))
        return false;
    if (!end || !((*end).*get)(b, mode))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + (b[i] - a[i]) * t;
    return true;
}

bool QuvBlendLinkable::getPosition(float* out, int mode)
{
    return blendVector(&quv::Linkable::getPosition, _positionFactor, out, mode, _busy[0]);
}

bool QuvBlendLinkable::getScale(float* out, int mode)
{
    return blendVector(&quv::Linkable::getScale, _scaleFactor, out, mode, _busy[2]);
}

bool QuvBlendLinkable::getOrientation(float* out, int mode)
{
    QuvReentryGuard guard(_busy[1]);
    if (!guard.entered())
        return false;
    osg::ref_ptr<quv::Linkable> begin = _begin, end = _end;
    const float t = _orientationFactor;
    if (t == 0.0f)
        return begin && begin->getOrientation(out, mode);
    if (t == 1.0f)
        return end && end->getOrientation(out, mode);
    float a[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float b[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!begin || !begin->getOrientation(a, mode))
        return false;
    if (!end || !end->getOrientation(b, mode))
        return false;
    osg::Quat q;
    q.slerp(t, osg::Quat(a[0], a[1], a[2], a[3]), osg::Quat(b[0], b[1], b[2], b[3]));
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(q[i]);
    return true;
}

quv::Linkable* QuvBlendLinkable::getProxy(int index) const
{
    switch (index)
    {
    case 0: return _begin.get();
    case 1: return _end.get();
    default: return nullptr;
    }
}

void QuvBlendLinkable::setProxy(int index, quv::Linkable* linkable)
{
    if (index == 0)
        _begin = linkable;
    else if (index == 1)
        _end = linkable;
}

bool QuvBlendLinkable::isProxyFor(const quv::Linkable* linkable) const
{
    return linkable && (linkable == _begin.get() || linkable == _end.get());
}
