// QuvNode members that place a node and report its placement, extent,
// visibility and layout box. They convert between the facade's frame
// (OpenSceneGraph's with z negated) and the transform's, and between
// fractions of the reference screen and its units for ortho nodes; the
// transform modes pass through unchanged.

#include "scene/QuvNode.h"

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "scene/ComputeBBVisitor.h"
#include "scene/ProjectorCallbacks.h"
#include "scene/QuvNodePrivate.h"
#include "scene/SubNodeVisibility.h"

#include <osg/BoundingSphere>

#include <algorithm>

namespace {

// Pi as the single-precision value the facade's angle conversions use.
constexpr float kPi = 3.1415927f;

float referenceWidth() { return static_cast<float>(QuvGlobalState::get().referenceScreenWidth); }
float referenceHeight() { return static_cast<float>(QuvGlobalState::get().referenceScreenHeight); }

bool isEmpty(const char* name) { return !name || !*name; }

// The facade's reference frames as (scene-graph frame, reference mode).
struct FrameEntry
{
    osg::Transform::ReferenceFrame frame;
    int mode;
};
const FrameEntry kFrames[] = {{osg::Transform::RELATIVE_RF, 0}, {osg::Transform::ABSOLUTE_RF, 1},
                              {osg::Transform::ABSOLUTE_RF, 0}, {osg::Transform::ABSOLUTE_RF, 2},
                              {osg::Transform::ABSOLUTE_RF, 4}, {osg::Transform::ABSOLUTE_RF, 3}};

} // namespace

// --- Link entry points ---

namespace {

// With a cluster handler the change goes to the cluster first; true when the
// node itself is to change too.
bool tellCluster(int id, int channel, int mode, float x, float y, float z, float w)
{
    return QuvGlobalState::get().forwardToCluster(QuvClusterTransformRecord{0, id, channel, mode, {x, y, z, w}});
}

} // namespace

void QuvNode::setPosition(float x, float y, float z, int mode)
{
    if (tellCluster(_id, 0, mode, x, y, z, 0.0f))
        SetPosition(x, y, z, mode);
}

void QuvNode::setOrientation(float x, float y, float z, float w, int mode)
{
    if (tellCluster(_id, 1, mode, x, y, z, w))
        SetQuat(x, y, z, w, mode);
}

void QuvNode::setScale(float x, float y, float z, int mode)
{
    if (tellCluster(_id, 2, mode, x, y, z, 0.0f))
        SetScale(x, y, z, mode);
}

// --- Position and rotation ---

void QuvNode::SetPosition(float x, float y, float z, int mode)
{
    if (_private->orthoMode != 0)
    {
        x *= referenceWidth();
        y *= referenceHeight();
    }
    _transform->setPosition(x, y, -z, mode);
    UpdatePhysicsPos();
}

void QuvNode::GetPosition(float* out, int mode)
{
    notifyRead();
    const osg::Vec3f p = _transform->getPosition(mode);
    out[0] = p.x();
    out[1] = p.y();
    out[2] = -p.z();
    if (_private->orthoMode != 0)
    {
        out[0] /= referenceWidth();
        out[1] /= referenceHeight();
    }
}

void QuvNode::SetQuat(float x, float y, float z, float w, int mode)
{
    _transform->setRotation(-x, -y, z, w, mode);
    UpdatePhysicsRot();
}

void QuvNode::GetQuat(float* out, int mode)
{
    notifyRead();
    const osg::Quat q = _transform->getRotation(mode);
    out[0] = static_cast<float>(-q.x());
    out[1] = static_cast<float>(-q.y());
    out[2] = static_cast<float>(q.z());
    out[3] = static_cast<float>(q.w());
}

void QuvNode::SetAxisAngle(float x, float y, float z, float angle, int mode)
{
    const float radians = angle * kPi / 180.0f;
    _transform->setRotation(osg::Quat(radians, osg::Vec3d(-x, -y, z)), mode);
    UpdatePhysicsRot();
}

void QuvNode::GetAxisAngle(float* out, int mode)
{
    notifyRead();
    double angle = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    _transform->getRotation(mode).getRotate(angle, x, y, z);
    out[0] = static_cast<float>(-x);
    out[1] = static_cast<float>(-y);
    out[2] = static_cast<float>(z);
    out[3] = static_cast<float>(angle * 180.0 / kPi);
}

void QuvNode::SetEuler(float yaw, float pitch, float roll, int mode)
{
    const osg::Quat q = MatrixUtils::quatFromEuler(yaw, pitch, roll);
    SetQuat(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w()), mode);
}

void QuvNode::GetEuler(float* out, int mode)
{
    notifyRead();
    osg::Matrixd m = (mode == 4 || mode == 5) ? _transform->getMatrix(mode)
                                              : osg::Matrixd::rotate(_transform->getRotation(mode));
    MatrixUtils::flipHandedness(m);
    MatrixUtils::getEuler(m, out);
}

void QuvNode::LookAt(float x, float y, float z, float roll, int mode)
{
    notifyRead();
    const osg::Vec3f p = _transform->getPosition(mode);
    const osg::Vec3d eye(p.x(), p.y(), -p.z());
    const osg::Quat q = MatrixUtils::lookAtQuat(eye, osg::Vec3d(x, y, z), roll);
    _transform->setRotation(-q.x(), -q.y(), q.z(), q.w(), mode);
    UpdatePhysicsRot();
}

void QuvNode::GetVector(float* out, int mode)
{
    notifyRead();
    const osg::Matrixd m = _transform->getMatrix(mode);
    const double values[6] = {-m(2, 0), -m(2, 1), m(2, 2), m(1, 0), m(1, 1), -m(1, 2)};
    std::transform(values, values + 6, out, [](double v) { return static_cast<float>(v); });
}

// --- Scale and centre ---

void QuvNode::SetScale(float x, float y, float z, int mode)
{
    _transform->setScale(x, y, z, mode);
}

void QuvNode::GetScale(float* out, int mode)
{
    notifyRead();
    const osg::Vec3f s = _transform->getScale(mode);
    std::copy(s.ptr(), s.ptr() + 3, out);
}

void QuvNode::SetCenter(float x, float y, float z)
{
    _transform->setCenter(x, y, -z);
}

void QuvNode::GetCenter(float* out, int /*mode*/)
{
    const osg::Vec3f& c = _transform->getCenterValue();
    out[0] = c.x();
    out[1] = c.y();
    out[2] = -c.z();
}

// --- Matrices ---

void QuvNode::SetMatrix(const float* m, int mode, const char* name)
{
    if (quvosg::isProjectorName(name))
    {
        const osg::Matrixd matrix(m);
        quvosg::forEachProjector(_model.get(), [&](quvosg::MatrixUniformUpdateCallback& p) { p.setMatrix(matrix); });
        return;
    }
    osg::Matrixd flipped(m);
    MatrixUtils::flipHandedness(flipped);
    if (isEmpty(name))
        _transform->setMatrix(flipped, mode);
    else
    {
        notifyRead();
        const bool modelIsTransform = _model == _transform;
        osg::Matrixd start;
        if ((mode == 0 || mode == 1) && !modelIsTransform)
            start = _transform->getMatrix(0);
        else if (mode == 4 || mode == 5)
            start = modelIsTransform ? MatrixUtils::getParentWorldMatrix(_transform.get())
                                     : MatrixUtils::getWorldMatrix(_transform.get());
        MatrixUtils::setChildMatrix(_model.get(), name, mode, flipped, start);
    }
    UpdatePhysicsMatrix();
}

void QuvNode::GetMatrix(float* out, int mode, const char* name)
{
    if (quvosg::isProjectorName(name))
    {
        quvosg::forEachProjector(_model.get(), [&](quvosg::MatrixUniformUpdateCallback& p) {
            const osg::Matrixd& matrix = p.getMatrix();
            std::transform(matrix.ptr(), matrix.ptr() + 16, out, [](double v) { return static_cast<float>(v); });
        });
        return;
    }
    osg::Matrixd m;
    if (isEmpty(name))
    {
        notifyRead();
        m = _transform->getMatrix(mode);
    }
    else
    {
        m = MatrixUtils::getChildMatrix(_model.get(), name, mode == 2 || mode == 3);
        notifyRead();
        const bool modelIsTransform = _model == _transform;
        if ((mode == 0 || mode == 1) && !modelIsTransform)
            m = m * _transform->getMatrix(0);
        else if (mode == 4 || mode == 5)
            m = m * (modelIsTransform ? MatrixUtils::getParentWorldMatrix(_transform.get())
                                      : MatrixUtils::getWorldMatrix(_transform.get()));
    }
    MatrixUtils::flipHandedness(m);
    std::transform(m.ptr(), m.ptr() + 16, out, [](double v) { return static_cast<float>(v); });
}

// --- Switches ---

void QuvNode::SetBillboard(int mode)
{
    _transform->setBillboardMode(mode);
}

int QuvNode::GetBillboard()
{
    return _transform->getBillboardMode();
}

void QuvNode::SetAutoScale(int value)
{
    _transform->setAutoScale(value == -1 ? !_transform->getAutoScale() : value != 0);
}

int QuvNode::GetAutoScale()
{
    return _transform->getAutoScale() ? 1 : 0;
}

void QuvNode::SetReferenceFrame(int frame)
{
    if (frame < 0 || frame > 5)
        return;
    _transform->osg::Transform::setReferenceFrame(kFrames[frame].frame);
    _transform->setReferenceFrame(kFrames[frame].mode);
}

int QuvNode::GetReferenceFrame()
{
    if (_transform->getReferenceFrame() == osg::Transform::RELATIVE_RF)
        return 0;
    switch (_transform->getReferenceMode())
    {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 4;
    default: return 2;
    }
}

void QuvNode::SetOrtho(QuvNodeOrtho mode)
{
    if (mode == _private->orthoMode)
        return;
    float position[3];
    float scale[3];
    GetPosition(position, 0);
    GetScale(scale, 0);
    _private->orthoMode = mode;
    SetPosition(position[0], position[1], position[2], 0);
    SetScale(scale[0], scale[1], scale[2], 0);
}

// --- Visibility ---

void QuvNode::SetVisible(int value, const char* name, int flags)
{
    if (!isEmpty(name))
    {
        flags = effectiveFlags(flags);
        setSubNodeVisible(startNode(flags), name, flags, value);
        return;
    }
    _private->visible = value == -1 ? !_private->visible : value != 0;
    _transform->setTraverseChildren(_private->visible && _active);
    applyPhysicsEnabled();
}

bool QuvNode::GetVisible(const char* name, int flags)
{
    if (isEmpty(name))
        return _private->visible;
    flags = effectiveFlags(flags);
    return getSubNodeVisible(startNode(flags), name, flags);
}

// --- Extents ---

namespace {

// The box below the transform in the frame the mode chooses.
osg::BoundingBox boxInFrame(QuvTransform* transform, int mode, const char* name, int flags)
{
    const std::string subNode = name ? name : "";
    if (mode == 2 || mode == 3)
        return computeBoundingBox(transform, subNode, flags, osg::Matrixd(), 1);
    if (mode == 4 || mode == 5)
        return computeBoundingBox(transform, subNode, flags, MatrixUtils::getParentWorldMatrix(transform), 0);
    return computeBoundingBox(transform, subNode, flags, osg::Matrixd(), 0);
}

} // namespace

void QuvNode::GetBoundingBox(float* out, int mode, const char* name, int flags)
{
    notifyRead();
    const osg::BoundingBox box = boxInFrame(_transform.get(), mode, name, effectiveFlags(flags));
    out[0] = box.xMax() - box.xMin();
    out[1] = box.yMax() - box.yMin();
    out[2] = box.zMax() - box.zMin();
    out[3] = (box.xMax() + box.xMin()) / 2.0f;
    out[4] = (box.yMax() + box.yMin()) / 2.0f;
    out[5] = -((box.zMax() + box.zMin()) / 2.0f);
    if (_private->orthoMode != 0)
    {
        out[0] /= referenceWidth();
        out[3] /= referenceWidth();
        out[1] /= referenceHeight();
        out[4] /= referenceHeight();
    }
}

void QuvNode::GetBoundingSphere(float* out, int mode, const char* name, int flags)
{
    notifyRead();
    osg::BoundingSphere sphere;
    sphere.expandBy(boxInFrame(_transform.get(), mode, name, effectiveFlags(flags)));
    out[0] = sphere.radius();
    out[1] = sphere.center().x();
    out[2] = sphere.center().y();
    out[3] = -sphere.center().z();
    if (_private->orthoMode != 0)
    {
        out[0] /= referenceWidth();
        out[1] /= referenceWidth();
        out[2] /= referenceHeight();
    }
}

// --- Layout box ---

void QuvNode::SetBoxTransform(unsigned bits)
{
    const bool followedBefore = _transform->followsParentBox();
    _transform->setBoxTransform(bits);
    if (!followedBefore && _transform->followsParentBox())
        UpdateBoxParent();
}

unsigned QuvNode::GetBoxTransform()
{
    return _transform->getBoxTransform();
}

void QuvNode::SetBoxPivot(float x, float y)
{
    const float pivot[2] = {x, y};
    _transform->setBoxPivot(pivot);
}

void QuvNode::GetBoxPivot(float* out)
{
    std::copy(_transform->getBoxPivot(), _transform->getBoxPivot() + 2, out);
}

void QuvNode::SetBoxAnchor(float left, float bottom, float right, float top)
{
    const float anchor[4] = {left, bottom, right, top};
    _transform->setBoxAnchor(anchor);
}

void QuvNode::GetBoxAnchor(float* out)
{
    std::copy(_transform->getBoxAnchor(), _transform->getBoxAnchor() + 4, out);
}

void QuvNode::SetBoxOffset(float left, float bottom, float right, float top)
{
    const float offset[4] = {left, bottom, right, top};
    _transform->setBoxOffset(offset);
}

void QuvNode::GetBoxOffset(float* out)
{
    std::copy(_transform->getBoxOffset(), _transform->getBoxOffset() + 4, out);
}

void QuvNode::UpdateBoxParent()
{
    QuvTransform* transform = _transform.get();
    if (transform->followsParentBox() || transform->getFollowResolution())
    {
        QuvBoxTransform::BoxState state;
        if (QuvBoxTransform::getParentBoxState(transform, state))
        {
            transform->setParentBoxState(state);
            if (transform->getBoxEnabled())
                return;
        }
    }
    QuvBoxTransform::pushBoxStateDown(transform);
}
