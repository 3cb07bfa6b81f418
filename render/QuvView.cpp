#include "render/QuvView.h"

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"
#include "render/QuvScene.h"
#include "scene/QuvLight.h"

#include <osg/Notify>
#include <osg/Quat>

#include <algorithm>
#include <vector>

namespace {

// Engine frame <-> stored frame for points and vectors (its own inverse).
osg::Vec3f flipped(float x, float y, float z) { return osg::Vec3f(x, y, -z); }

void writeVec(float* out, const osg::Vec3f& v)
{
    out[0] = v.x();
    out[1] = v.y();
    out[2] = -v.z();
}

// The rotation of an engine-frame quaternion, normalised, in the stored frame.
osg::Matrixd storedRotation(float x, float y, float z, float w)
{
    osg::Quat q(-x, -y, z, w);
    MatrixUtils::normalizeQuat(q);
    return osg::Matrixd::rotate(q);
}

osg::Matrixd withTranslation(osg::Matrixd m, const osg::Vec3f& t)
{
    m.setTrans(t);
    return m;
}

bool isSetType(int type) { return type == 0 || type == 4; }
bool isPostType(int type) { return type == 1 || type == 5; }
bool isPreType(int type) { return type == 2 || type == 3; }

} // namespace

QuvView::QuvView() { ResetCamera(); }

QuvView::~QuvView()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvView" << std::endl;
    _notifyHandlers.clear();
    _rightScene = nullptr;
    _leftScene = nullptr;
    _headLight = nullptr;
}

// --- Reset ---

void QuvView::ResetCamera()
{
    _eyeHeight = 1.82f;
    _collision = false;
    _gravity = 9.8f;
    _fallSpeed = 0.0f;
    _velocity.set(0.0f, 0.0f, 0.0f);
    _stepSize = 0.33f;
    _collisionBuffer = 0.15f;
    _moveRelativeMode = 2;
    _airborne = false;
    Reset(28);
}

void QuvView::Reset(unsigned bits)
{
    if (bits & 4)
        _position.set(0.0f, _eyeHeight, 0.0f);
    if (bits & 8)
        _headMatrix.makeIdentity();
    if (bits & 16)
        _bodyMatrix.makeIdentity();
}

// --- Position ---

void QuvView::GetTranslation(float* out)
{
    notifyRead();
    writeVec(out, _position);
}

void QuvView::SetTranslation(float x, float y, float z, unsigned mode, int type, bool addEyeHeight)
{
    osg::Vec3f target;
    if (isSetType(type))
    {
        target = flipped(x, addEyeHeight ? y + _eyeHeight : y, z);
    }
    else if (isPostType(type))
    {
        target = _position + flipped(x, y, z);
    }
    else
    {
        if (isPreType(type))
            Move(x, y, z, mode);
        return;
    }
    if (!_collision)
    {
        _position = target;
        return;
    }
    const osg::Vec3f savedVelocity = _velocity;
    UpdateMovementCollision(1.0, false, &target);
    _velocity = savedVelocity;
}

void QuvView::SetEyeheight(float h, bool alsoPosition)
{
    _eyeHeight = h;
    if (alsoPosition)
        _position.y() = h;
}

// --- Orientation ---

void QuvView::setCompositeMatrix(const osg::Matrixd& c, unsigned bits)
{
    if (bits & 8)
        _headMatrix = c * osg::Matrixd::inverse(_bodyMatrix);
    else
        _bodyMatrix = osg::Matrixd::inverse(_headMatrix) * c;
}

void QuvView::SetRotationQuat(float x, float y, float z, float w, unsigned bits, int type)
{
    const osg::Matrixd r = storedRotation(x, y, z, w);
    const bool bodyOnly = !(bits & 8) && (bits & 16);
    osg::Matrixd& target = bodyOnly ? _bodyMatrix : _headMatrix;
    if (isSetType(type))
    {
        if (bits & 2)
            setCompositeMatrix(r, bits);
        else
            target = r;
    }
    else if (isPostType(type))
    {
        if (bits & 2)
            setCompositeMatrix(_headMatrix * _bodyMatrix * r, bits);
        else
            target = target * r;
    }
    else if (isPreType(type))
    {
        if (bits & 2)
            setCompositeMatrix(r * _headMatrix * _bodyMatrix, bits);
        else
            target = r * target;
    }
}

void QuvView::SetRotationEuler(float yaw, float pitch, float roll, unsigned bits, int type)
{
    const osg::Quat q = MatrixUtils::quatFromEuler(yaw, pitch, roll);
    SetRotationQuat(q.x(), q.y(), q.z(), q.w(), bits, type);
}

void QuvView::SetRotationAxisAngle(float x, float y, float z, float angle, unsigned bits, int type)
{
    const osg::Quat q = MatrixUtils::quatFromAxisAngle(x, y, z, angle);
    SetRotationQuat(q.x(), q.y(), q.z(), q.w(), bits, type);
}

void QuvView::SetMatrix(const float* m, unsigned bits, int type)
{
    osg::Matrixd given(m);
    MatrixUtils::flipHandedness(given);
    if (isSetType(type))
    {
        _position = given.getTrans();
        given.setTrans(0.0, 0.0, 0.0);
        if (bits & 2)
            setCompositeMatrix(given, bits);
        else if (bits & 8)
            _headMatrix = given;
        else if (bits & 16)
            _bodyMatrix = given;
        return;
    }
    const bool post = isPostType(type);
    if (!post && !isPreType(type))
        return;
    if (bits & 2)
    {
        const osg::Matrixd current = getMatrix();
        const osg::Matrixd c = post ? current * given : given * current;
        _position = c.getTrans();
        setCompositeMatrix(MatrixUtils::withoutTranslation(c), bits);
        return;
    }
    if (!(bits & (8 | 16)))
        return;
    osg::Matrixd& target = (bits & 8) ? _headMatrix : _bodyMatrix;
    const osg::Matrixd placed = withTranslation(target, _position);
    const osg::Matrixd c = post ? placed * given : given * placed;
    _position = c.getTrans();
    target = MatrixUtils::withoutTranslation(c);
}

void QuvView::SetLookAt(float x, float y, float z, float roll, unsigned bits)
{
    notifyRead();
    osg::Vec3d d = osg::Vec3d(flipped(x, y, z)) - osg::Vec3d(_position);
    if (d == osg::Vec3d(0.0, 0.0, 0.0))
        d.set(0.0, 0.0, -1.0);
    osg::Vec3d f = d;
    f.normalize();
    const bool vertical = f == osg::Vec3d(0.0, 1.0, 0.0) || f == osg::Vec3d(0.0, -1.0, 0.0);
    osg::Vec3d s = f ^ (vertical ? osg::Vec3d(1.0, 0.0, 0.0) : osg::Vec3d(0.0, 1.0, 0.0));
    s.normalize();
    osg::Vec3d u = s ^ f;
    u.normalize();
    const osg::Matrixd axes(s.x(), s.y(), s.z(), 0.0, u.x(), u.y(), u.z(), 0.0, -f.x(), -f.y(), -f.z(), 0.0,
                            0.0, 0.0, 0.0, 1.0);
    const osg::Matrixd look = osg::Matrixd::rotate(osg::DegreesToRadians(double(roll)), 0.0, 0.0, 1.0) * axes;
    if (bits & 8)
        _headMatrix = look;
    else if (bits & 16)
        _bodyMatrix = look;
}

osg::Matrixd QuvView::getMatrix()
{
    osg::Matrixd composite = _headMatrix * _bodyMatrix;
    composite.setTrans(_position);
    if (_headLight.valid())
        _headLight->SetLightPosition(float(composite(2, 0)), float(composite(2, 1)), float(-composite(2, 2)), 0.0f);
    return composite;
}

osg::Matrixd QuvView::sourceMatrix(unsigned bits)
{
    notifyRead();
    if (bits & 2)
        return getMatrix();
    if (bits & 8)
        return _headMatrix;
    if (bits & 16)
        return _bodyMatrix;
    return getMatrix();
}

void QuvView::GetRotationQuat(float* out, unsigned bits)
{
    const osg::Quat q = sourceMatrix(bits).getRotate();
    out[0] = float(-q.x());
    out[1] = float(-q.y());
    out[2] = float(q.z());
    out[3] = float(q.w());
}

void QuvView::GetRotationAxisAngle(float* out, unsigned bits)
{
    const osg::Quat q = sourceMatrix(bits).getRotate();
    double angle = 0.0;
    osg::Vec3d axis;
    q.getRotate(angle, axis);
    out[0] = float(-axis.x());
    out[1] = float(-axis.y());
    out[2] = float(axis.z());
    out[3] = float(osg::RadiansToDegrees(angle));
}

void QuvView::GetRotationEuler(float* out, unsigned bits)
{
    osg::Matrixd m = sourceMatrix(bits);
    MatrixUtils::flipHandedness(m);
    MatrixUtils::getEuler(m, out);
}

void QuvView::GetLookVector(float* out, unsigned bits)
{
    const osg::Matrixd m = sourceMatrix(bits);
    out[0] = float(-m(2, 0));
    out[1] = float(-m(2, 1));
    out[2] = float(m(2, 2));
    out[3] = float(m(1, 0));
    out[4] = float(m(1, 1));
    out[5] = float(-m(1, 2));
}

void QuvView::GetMatrix(float* out, unsigned bits)
{
    osg::Matrixf m(sourceMatrix(bits));
    MatrixUtils::flipHandedness(m);
    std::copy(m.ptr(), m.ptr() + 16, out);
}

// --- Velocity ---

osg::Matrixd QuvView::frameMatrix()
{
    if (_moveRelativeMode == 2)
        return getMatrix();
    return withTranslation(_moveRelativeMode == 16 ? _bodyMatrix : _headMatrix, _position);
}

osg::Vec3f QuvView::getAbsoluteVelocity() { return osg::Matrixd::transform3x3(osg::Vec3d(_velocity), frameMatrix()); }

void QuvView::setAbsoluteVelocity(const osg::Vec3f& v)
{
    _velocity = osg::Matrixd::transform3x3(frameMatrix(), osg::Vec3d(v));
}

void QuvView::SetVelocity(float x, float y, float z, int type)
{
    if (type == 1 || type == 3 || type == 5)
        _velocity = flipped(x, y, z);
    else
        setAbsoluteVelocity(flipped(x, y, z));
    _fallSpeed = 0.0f;
}

void QuvView::GetVelocity(float* out, int type)
{
    osg::Vec3f v;
    if (type == 1 || type == 3 || type == 5)
    {
        v = _velocity;
        if (_fallSpeed != 0.0f)
            v += osg::Matrixd::transform3x3(frameMatrix(), osg::Vec3d(0.0, _fallSpeed, 0.0));
    }
    else
    {
        v = getAbsoluteVelocity() + osg::Vec3f(0.0f, _fallSpeed, 0.0f);
    }
    writeVec(out, v);
}

// --- Movement without collision ---

void QuvView::UpdateMovement(double dt)
{
    if (!_active)
        return;
    if (_collision)
        UpdateMovementCollision(dt, true, nullptr);
    else
        UpdateMovementNoCollision(dt);
}

void QuvView::UpdateMovementNoCollision(double dt)
{
    if (_velocity.length2() == 0.0f)
        return;
    const osg::Matrixd moved = osg::Matrixd::translate(_velocity * float(dt)) * frameMatrix();
    _position = moved.getTrans();
}

void QuvView::Move(float x, float y, float z, unsigned mode)
{
    const osg::Vec3f savedVelocity = _velocity;
    const unsigned savedMode = _moveRelativeMode;
    _velocity = flipped(x, y, z);
    _moveRelativeMode = mode;
    if (_collision)
        UpdateMovementCollision(1.0, false, nullptr);
    else
        UpdateMovementNoCollision(1.0);
    _velocity = savedVelocity;
    _moveRelativeMode = savedMode;
}

// --- Scenes, head light ---

void QuvView::SetScene(QuvScene* scene, int which)
{
    if (!scene)
        return;
    if (which & 1)
        _leftScene = scene;
    if (which & 2)
        _rightScene = scene;
    // A handler may unregister itself while it is told.
    const std::vector<NotifyHandler*> handlers(_notifyHandlers.begin(), _notifyHandlers.end());
    for (NotifyHandler* handler : handlers)
        if (_notifyHandlers.count(handler))
            handler->sceneChanged(this);
}

void QuvView::SetHeadLight(QuvLight* light, int nodeId)
{
    _headLight = light;
    _headLightId = light ? nodeId : -1;
}

// --- Linkable and cluster ---

bool QuvView::getPosition(float* out, int)
{
    GetTranslation(out);
    return true;
}

bool QuvView::getOrientation(float* out, int mode)
{
    GetRotationQuat(out, static_cast<unsigned>(mode));
    return true;
}

void QuvView::sendClusterRecord(int component, int mode, const float* values, int count)
{
    QuvClusterHandler* cluster = QuvGlobalState::get().getClusterHandler();
    if (!cluster)
        return;
    QuvClusterTransformRecord record{1, _id, component, mode, {0.0f, 0.0f, 0.0f, 0.0f}};
    std::copy(values, values + count, record.values);
    cluster->handleInput(&record);
}

void QuvView::setPosition(float x, float y, float z, int)
{
    const QuvGlobalState& global = QuvGlobalState::get();
    if (!global.getClusterHandler())
    {
        SetTranslation(x, y, z, 2, 4, false);
        return;
    }
    const osg::Vec3f saved = _position;
    SetTranslation(x, y, z, 2, 4, false);
    float moved[3];
    writeVec(moved, _position);
    sendClusterRecord(0, 0, moved, 3);
    if (!global.applyLocally)
        _position = saved;
}

void QuvView::setOrientation(float x, float y, float z, float w, int mode)
{
    const QuvGlobalState& global = QuvGlobalState::get();
    if (global.getClusterHandler())
    {
        const float q[4] = {x, y, z, w};
        sendClusterRecord(1, mode, q, 4);
        if (!global.applyLocally)
            return;
    }
    SetRotationQuat(x, y, z, w, static_cast<unsigned>(mode), 0);
}

void QuvView::updateClusterLink()
{
    if (!QuvGlobalState::get().getClusterHandler())
        return;
    float t[3];
    GetTranslation(t);
    sendClusterRecord(0, 0, t, 3);
    float q[4];
    GetRotationQuat(q, 2);
    sendClusterRecord(1, 2, q, 4);
}
