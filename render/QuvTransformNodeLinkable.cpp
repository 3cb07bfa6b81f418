#include "render/QuvTransformNodeLinkable.h"

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"
#include "scene/QuvNode.h"

#include <osg/Matrixf>
#include <osg/Quat>

#include <algorithm>

namespace {

bool isWorld(int mode) { return mode == 4 || mode == 5; }
bool isAfter(int mode) { return mode == 1 || mode == 5; }
bool isBefore(int mode) { return mode == 2 || mode == 3; }

} // namespace

QuvTransformNodeLinkable::QuvTransformNodeLinkable(QuvNode* node, const std::string& name) : _name(name), _node(node)
{
}

QuvTransformNodeLinkable::~QuvTransformNodeLinkable() = default;

bool QuvTransformNodeLinkable::modelIsTransform() const
{
    return _node->getModel() == _node->getTransform();
}

osg::Matrixd QuvTransformNodeLinkable::nodeWorldMatrix()
{
    if (modelIsTransform())
        return MatrixUtils::getParentWorldMatrix(_node->getTransform());
    _node->notifyRead();
    return _node->getTransform()->getMatrix(4);
}

osg::Matrixd QuvTransformNodeLinkable::matrixFor(int mode)
{
    if (modelIsTransform())
        _node->notifyRead();
    osg::Matrixd m = MatrixUtils::getChildMatrix(_node->getModel(), _name, !isWorld(mode));
    if (isWorld(mode))
        m.postMult(nodeWorldMatrix());
    return m;
}

void QuvTransformNodeLinkable::setMatrixFor(const osg::Matrixd& m, int mode)
{
    const int code = isWorld(mode) ? 4 : 2;
    QuvGlobalState& global = QuvGlobalState::get();
    if (QuvClusterHandler* cluster = global.getClusterHandler())
    {
        osg::Matrixf engineFrame(m);
        MatrixUtils::flipHandedness(engineFrame);
        cluster->setNodeMatrix(_node->GetID(), _name, &engineFrame, code);
        if (!global.applyLocally)
            return;
    }
    const osg::Matrixd start = code == 4 ? nodeWorldMatrix() : osg::Matrixd();
    MatrixUtils::setChildMatrix(_node->getModel(), _name, code, m, start);
}

// --- Channels ---

bool QuvTransformNodeLinkable::getPosition(float* out, int mode)
{
    notifyRead();
    const osg::Vec3d t = matrixFor(mode).getTrans();
    out[0] = static_cast<float>(t.x());
    out[1] = static_cast<float>(t.y());
    out[2] = static_cast<float>(-t.z());
    return true;
}

void QuvTransformNodeLinkable::setPosition(float x, float y, float z, int mode)
{
    if (mode > 5)
        return;
    const osg::Vec3d p(x, y, -z);
    osg::Matrixd m = matrixFor(mode);
    if (isAfter(mode))
        m.setTrans(m.getTrans() + p);
    else if (isBefore(mode))
        m.setTrans(m.getTrans() + MatrixUtils::getQuat(m) * p);
    else
        m.setTrans(p);
    setMatrixFor(m, mode);
}

bool QuvTransformNodeLinkable::getOrientation(float* out, int mode)
{
    notifyRead();
    const osg::Quat q = MatrixUtils::getQuat(matrixFor(mode));
    out[0] = static_cast<float>(-q.x());
    out[1] = static_cast<float>(-q.y());
    out[2] = static_cast<float>(q.z());
    out[3] = static_cast<float>(q.w());
    return true;
}

void QuvTransformNodeLinkable::setOrientation(float x, float y, float z, float w, int mode)
{
    if (mode > 5)
        return;
    osg::Quat q(-x, -y, z, w);
    MatrixUtils::normalizeQuat(q);
    osg::Matrixd m = matrixFor(mode);
    const osg::Matrixd current = osg::Matrixd::rotate(MatrixUtils::getQuat(m));
    const osg::Matrixd turn = osg::Matrixd::rotate(q);
    if (isAfter(mode))
        MatrixUtils::setRotation(m, MatrixUtils::getQuat(current * turn));
    else if (isBefore(mode))
        MatrixUtils::setRotation(m, MatrixUtils::getQuat(turn * current));
    else
        MatrixUtils::setRotation(m, q);
    setMatrixFor(m, mode);
}

bool QuvTransformNodeLinkable::getScale(float* out, int mode)
{
    notifyRead();
    const osg::Vec3d s = MatrixUtils::getScale(matrixFor(mode));
    out[0] = static_cast<float>(s.x());
    out[1] = static_cast<float>(s.y());
    out[2] = static_cast<float>(s.z());
    return true;
}

void QuvTransformNodeLinkable::setScale(float x, float y, float z, int mode)
{
    if (mode > 5)
        return;
    osg::Matrixd m = matrixFor(mode);
    const osg::Matrixd scale = osg::Matrixd::scale(x, y, z);
    if (isAfter(mode))
        MatrixUtils::setScale(m, MatrixUtils::getScale(MatrixUtils::withoutTranslation(m) * scale));
    else if (isBefore(mode))
        MatrixUtils::setScale(m, MatrixUtils::getScale(scale * MatrixUtils::withoutTranslation(m)));
    else
        MatrixUtils::setScale(m, osg::Vec3d(x, y, z));
    setMatrixFor(m, mode);
}

// --- Matrix ---

bool QuvTransformNodeLinkable::getMatrix(float* out, int mode)
{
    notifyRead();
    osg::Matrixd m = matrixFor(mode);
    MatrixUtils::flipHandedness(m);
    std::transform(m.ptr(), m.ptr() + 16, out, [](double v) { return static_cast<float>(v); });
    return true;
}

bool QuvTransformNodeLinkable::setMatrix(const float* values, int mode)
{
    if (mode > 5)
        return false;
    osg::Matrixd m(values);
    MatrixUtils::flipHandedness(m);
    if (isAfter(mode))
        m = matrixFor(mode) * m;
    else if (isBefore(mode))
        m = m * matrixFor(mode);
    setMatrixFor(m, mode);
    return true;
}

// --- Proxy ---

quv::Linkable* QuvTransformNodeLinkable::getProxy(int) const
{
    return _node.get();
}

void QuvTransformNodeLinkable::setProxy(int, quv::Linkable*) {}

bool QuvTransformNodeLinkable::isProxyFor(const quv::Linkable* linkable) const
{
    return linkable && linkable == _node.get();
}
