#include "render/QuvUserTracker.h"

#include "core/MatrixUtils.h"
#include "render/QuvUserData.h"

#include <osg/Quat>

#include <algorithm>

namespace {

bool isWorldFrame(int mode) { return mode == 4 || mode == 5; }

} // namespace

QuvUserTracker::QuvUserTracker(QuvUserData* owner, QuvUserTransform* transform)
    : _owner(owner), _transform(transform)
{
    _transform->setObserver(this);
}

QuvUserTracker::~QuvUserTracker()
{
    if (_transform->getObserver() == this)
        _transform->setObserver(nullptr);
    _transform = nullptr;
    _source = nullptr;
}

void QuvUserTracker::Remove()
{
    quv::Linkable::Remove();
    if (_owner)
        _owner->eraseTracker(this);
}

bool QuvUserTracker::getPosition(float* out, int mode)
{
    if (isWorldFrame(mode))
    {
        const osg::Vec3d t = MatrixUtils::getWorldMatrix(_transform.get()).getTrans();
        out[0] = static_cast<float>(t.x());
        out[1] = static_cast<float>(t.y());
        out[2] = static_cast<float>(-t.z());
        return true;
    }
    if (osg::ref_ptr<quv::Linkable> source = _source)
        if (source->getPosition(out, _sourceMode))
            return true;
    std::copy(_position, _position + 3, out);
    return true;
}

bool QuvUserTracker::getOrientation(float* out, int mode)
{
    if (isWorldFrame(mode))
    {
        const osg::Quat q = MatrixUtils::getQuat(MatrixUtils::getWorldMatrix(_transform.get()));
        out[0] = static_cast<float>(-q.x());
        out[1] = static_cast<float>(-q.y());
        out[2] = static_cast<float>(q.z());
        out[3] = static_cast<float>(q.w());
        return true;
    }
    if (osg::ref_ptr<quv::Linkable> source = _source)
        if (source->getOrientation(out, _sourceMode))
            return true;
    std::copy(_orientation, _orientation + 4, out);
    return true;
}

void QuvUserTracker::setPosition(float x, float y, float z, int)
{
    _position[0] = x;
    _position[1] = y;
    _position[2] = z;
}

void QuvUserTracker::setOrientation(float x, float y, float z, float w, int)
{
    _orientation[0] = x;
    _orientation[1] = y;
    _orientation[2] = z;
    _orientation[3] = w;
}

quv::Linkable* QuvUserTracker::getProxy(int) const
{
    return _source.get();
}

void QuvUserTracker::setProxy(int, quv::Linkable*) {}

bool QuvUserTracker::isProxyFor(const quv::Linkable* linkable) const
{
    return linkable && linkable == _source.get();
}

void QuvUserTracker::update()
{
    osg::Matrixd m;
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (getOrientation(q, 0))
        m = osg::Matrixd::rotate(osg::Quat(-q[0], -q[1], q[2], q[3]));
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (getPosition(p, 0))
        m.setTrans(p[0], p[1], -p[2]);
    _transform->setMatrixSilently(m);
}

void QuvUserTracker::matrixChanged()
{
    const osg::Matrixd m = _transform->getMatrix();
    const osg::Vec3d t = m.getTrans();
    setPosition(static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(-t.z()), 0);
    const osg::Quat q = MatrixUtils::getQuat(m);
    setOrientation(static_cast<float>(-q.x()), static_cast<float>(-q.y()), static_cast<float>(q.z()),
                   static_cast<float>(q.w()), 0);
}

void QuvUserTracker::setSource(quv::Linkable* source, int mode)
{
    _source = source;
    _sourceMode = mode;
}
