#include "events/links/QuvMergeLinkable.h"

#include "events/links/QuvReentryGuard.h"

QuvMergeLinkable::QuvMergeLinkable(quv::Linkable* position, quv::Linkable* orientation)
    : _position(position), _orientation(orientation)
{
}

QuvMergeLinkable::~QuvMergeLinkable() = default;

void QuvMergeLinkable::Remove()
{
    quv::Linkable::Remove();
    _position = nullptr;
    _orientation = nullptr;
}

bool QuvMergeLinkable::getPosition(float* out, int mode)
{
    QuvReentryGuard guard(_busy[0]);
    osg::ref_ptr<quv::Linkable> source = _position;
    return guard.entered() && source && source->getPosition(out, mode);
}

bool QuvMergeLinkable::getOrientation(float* out, int mode)
{
    QuvReentryGuard guard(_busy[1]);
    osg::ref_ptr<quv::Linkable> source = _orientation;
    return guard.entered() && source && source->getOrientation(out, mode);
}

quv::Linkable* QuvMergeLinkable::getProxy(int index) const
{
    switch (index)
    {
    case 0: return _position.get();
    case 1: return _orientation.get();
    default: return nullptr;
    }
}

void QuvMergeLinkable::setProxy(int index, quv::Linkable* linkable)
{
    if (index == 0)
        _position = linkable;
    else if (index == 1)
        _orientation = linkable;
}

bool QuvMergeLinkable::isProxyFor(const quv::Linkable* linkable) const
{
    return linkable && (linkable == _position.get() || linkable == _orientation.get());
}
