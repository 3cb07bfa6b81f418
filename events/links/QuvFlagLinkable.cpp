#include "events/links/QuvFlagLinkable.h"

#include "events/links/QuvReentryGuard.h"

QuvFlagLinkable::QuvFlagLinkable(quv::Linkable* wrapped, int flag)
    : _wrapped(wrapped), _readMode(flag), _writeMode(flag)
{
}

QuvFlagLinkable::~QuvFlagLinkable() = default;

void QuvFlagLinkable::Remove()
{
    quv::Linkable::Remove();
    _wrapped = nullptr;
}

int QuvFlagLinkable::getSourceType() const
{
    return _wrapped ? _wrapped->getSourceType() : 0;
}

int QuvFlagLinkable::getDestType() const
{
    return _wrapped ? _wrapped->getDestType() : 0;
}

bool QuvFlagLinkable::getPosition(float* out, int)
{
    QuvReentryGuard guard(_reading[0]);
    osg::ref_ptr<quv::Linkable> wrapped = _wrapped;
    return guard.entered() && wrapped && wrapped->getPosition(out, _readMode);
}

bool QuvFlagLinkable::getOrientation(float* out, int)
{
    QuvReentryGuard guard(_reading[1]);
    osg::ref_ptr<quv::Linkable> wrapped = _wrapped;
    return guard.entered() && wrapped && wrapped->getOrientation(out, _readMode);
}

bool QuvFlagLinkable::getScale(float* out, int)
{
    QuvReentryGuard guard(_reading[2]);
    osg::ref_ptr<quv::Linkable> wrapped = _wrapped;
    return guard.entered() && wrapped && wrapped->getScale(out, _readMode);
}

void QuvFlagLinkable::setPosition(float x, float y, float z, int)
{
    QuvReentryGuard guard(_writing[0]);
    if (osg::ref_ptr<quv::Linkable> wrapped = _wrapped; wrapped && guard.entered())
        wrapped->setPosition(x, y, z, _writeMode);
}

void QuvFlagLinkable::setOrientation(float x, float y, float z, float w, int)
{
    QuvReentryGuard guard(_writing[1]);
    if (osg::ref_ptr<quv::Linkable> wrapped = _wrapped; wrapped && guard.entered())
        wrapped->setOrientation(x, y, z, w, _writeMode);
}

void QuvFlagLinkable::setScale(float x, float y, float z, int)
{
    QuvReentryGuard guard(_writing[2]);
    if (osg::ref_ptr<quv::Linkable> wrapped = _wrapped; wrapped && guard.entered())
        wrapped->setScale(x, y, z, _writeMode);
}

quv::Linkable* QuvFlagLinkable::getProxy(int) const
{
    return _wrapped.get();
}

void QuvFlagLinkable::setProxy(int, quv::Linkable* linkable)
{
    if (linkable)
        _wrapped = linkable;
}

bool QuvFlagLinkable::isProxyFor(const quv::Linkable* linkable) const
{
    return linkable && linkable == _wrapped.get();
}
