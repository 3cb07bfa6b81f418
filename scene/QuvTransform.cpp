#include "scene/QuvTransform.h"

#include "core/MatrixUtils.h"
#include "render/quvosg/MonoView.h"

#include <osg/CullStack>
#include <osgUtil/CullVisitor>

#include <cmath>

namespace {

osg::Matrixd composed(const osg::Vec3d& center, const osg::Vec3d& scale, const osg::Quat& rotation,
                      const osg::Vec3d& translation)
{
    return osg::Matrixd::translate(-center) * osg::Matrixd::scale(scale) * osg::Matrixd::rotate(rotation) *
           osg::Matrixd::translate(translation + center);
}

osg::Quat inverseOf(const osg::Quat& q)
{
    return q.conj() / q.length2();
}

bool isCullVisitor(const osg::NodeVisitor* nv)
{
    return nv && nv->getVisitorType() == osg::NodeVisitor::CULL_VISITOR;
}

} // namespace

QuvTransform::QuvTransform()
{
    reset();
}

QuvTransform::QuvTransform(const QuvTransform& other, const osg::CopyOp& copyop)
    : QuvMatrixTransform(other, copyop), QuvBoxTransform(other), _billboardMode(other._billboardMode),
      _referenceMode(other._referenceMode), _pending(true), _identity(false),
      _traverseChildren(other._traverseChildren), _autoScale(other._autoScale), _translation(other._translation),
      _scale(other._scale), _center(other._center), _rotation(other._rotation)
{
    updateSimpleFlag();
}

QuvTransform::~QuvTransform()
{
    _observers.clear();
    _camera = nullptr;
}

osg::Object* QuvTransform::cloneType() const
{
    return new QuvTransform;
}

osg::Object* QuvTransform::clone(const osg::CopyOp& copyop) const
{
    return new QuvTransform(*this, copyop);
}

bool QuvTransform::isSameKindAs(const osg::Object* object) const
{
    return dynamic_cast<const QuvTransform*>(object) != nullptr;
}

void QuvTransform::accept(osg::NodeVisitor& nv)
{
    if (!_traverseChildren && nv.getTraversalMode() == osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN)
        return;
    if (isIdentity() && isCullVisitor(&nv))
        osg::Group::accept(nv);
    else
        osg::Transform::accept(nv);
}

void QuvTransform::traverse(osg::NodeVisitor& nv)
{
    if (!_traverseChildren && nv.getTraversalMode() == osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN)
        return;
    osg::Group::traverse(nv);
}

osg::BoundingSphere QuvTransform::computeBound() const
{
    if (!_traverseChildren)
        return osg::BoundingSphere();
    osg::BoundingSphere bound = osg::Transform::computeBound();
    // An empty billboard stays empty rather than becoming a sphere of nothing.
    if (_billboardMode == NO_BILLBOARD || !bound.valid())
        return bound;
    const osg::Vec3d translation(_translation);
    bound.radius() += static_cast<osg::BoundingSphere::value_type>((bound.center() - translation).length());
    bound.center() = translation;
    return bound;
}

void QuvTransform::computeLocalMatrix(osg::Matrixd& local, const osg::Matrixd& current,
                                      osg::NodeVisitor* nv) const
{
    composeMatrix();
    if (_camera.valid())
        return;
    local = _matrix;
    const osg::Vec3d center(_center);
    const osg::Vec3d translation(_translation);
    osg::Vec3d scale(_scale);

    osg::CullStack* cullStack = dynamic_cast<osg::CullStack*>(nv);
    if (_autoScale && isCullVisitor(nv) && cullStack)
    {
        const float pixelSize = cullStack->pixelSize(_translation, 0.48f);
        scale *= 1.0 / pixelSize;
        local = composed(center, scale, _rotation, translation);
    }
    if (!isRelative())
        return;

    switch (_billboardMode)
    {
    case VIEW_BILLBOARD:
    {
        osg::Vec3d t, s;
        osg::Quat currentRotation, so;
        current.decompose(t, currentRotation, s, so);
        local = composed(center, scale, _rotation * inverseOf(currentRotation), translation);
        break;
    }
    case YAXIS_BILLBOARD:
        if (cullStack)
        {
            const osg::Vec3d eye(cullStack->getEyeLocal());
            const osg::Vec3d t = local.getTrans();
            const double angle = std::atan2(t.x() - eye.x(), t.z() - eye.z()) + 3.141592653589793;
            local.preMult(osg::Matrixd::rotate(angle, 0.0, 1.0, 0.0));
        }
        break;
    case VIEW_POS_BILLBOARD:
        if (cullStack)
        {
            osg::Vec3d look = osg::Vec3d(cullStack->getEyeLocal()) - translation;
            look.normalize();
            osg::Vec3d up(cullStack->getUpLocal());
            up.normalize();
            osg::Vec3d side = up ^ look;
            side.normalize();
            const osg::Vec3d newUp = look ^ side;
            const osg::Matrixd facing(side.x(), side.y(), side.z(), 0.0,
                                      newUp.x(), newUp.y(), newUp.z(), 0.0,
                                      look.x(), look.y(), look.z(), 0.0,
                                      0.0, 0.0, 0.0, 1.0);
            const osg::Quat q = _rotation * facing.getRotate();
            local = osg::Matrixd::scale(scale) * osg::Matrixd::rotate(q) * osg::Matrixd::translate(translation);
        }
        break;
    case 4:
        if (cullStack)
        {
            const osg::Quat q = MatrixUtils::lookAtQuat(local.getTrans(), osg::Vec3d(cullStack->getEyeLocal()), 0.0);
            local.preMult(osg::Matrixd::rotate(q));
        }
        break;
    default:
        break;
    }
}

void QuvTransform::applyReferenceMode(osg::Matrixd& matrix, const osg::Matrixd& local,
                                      osg::NodeVisitor* nv) const
{
    matrix = local;
    if (_referenceMode < 1 || _referenceMode > 4 || !isCullVisitor(nv))
        return;
    osgUtil::CullVisitor* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
    const osg::Matrixd* initialView = quvosg::getInitialViewMatrix(cv);
    // Without an initial view the stage has no eye to follow: local alone.
    if (!initialView)
        return;
    const osg::Matrixd& view = *initialView;
    const osg::Matrixd monoView = quvosg::getMonoViewMatrix(cv);
    switch (_referenceMode)
    {
    case 1:
        matrix = local * osg::Matrixd::inverse(monoView) * view;
        break;
    case 2:
        matrix = local * view;
        break;
    case 3:
    {
        osg::Matrixd w = view;
        w.setTrans(0.0, 0.0, 0.0);
        matrix = local * w;
        break;
    }
    case 4:
    {
        osg::Matrixd w = view;
        w.setTrans((osg::Matrixd::inverse(monoView) * view).getTrans());
        matrix = local * w;
        break;
    }
    }
}

bool QuvTransform::computeLocalToWorldMatrix(osg::Matrixd& matrix, osg::NodeVisitor* nv) const
{
    if (isSimple())
    {
        composeMatrix();
        matrix.preMult(_matrix);
        return true;
    }
    osg::Matrixd local;
    computeLocalMatrix(local, matrix, nv);
    if (isRelative())
        matrix.preMult(local);
    else
        applyReferenceMode(matrix, local, nv);
    return true;
}

bool QuvTransform::computeWorldToLocalMatrix(osg::Matrixd& matrix, osg::NodeVisitor* nv) const
{
    osg::Matrixd local;
    computeLocalMatrix(local, matrix, nv);
    if (isRelative())
        matrix.postMult(osg::Matrixd::inverse(local));
    else
        matrix = osg::Matrixd::inverse(local);
    return true;
}

void QuvTransform::setMatrix(const osg::Matrixd& m)
{
    setMatrix(m, 0);
}

osg::Matrixd QuvTransform::getMatrix() const
{
    return getMatrix(0);
}

osg::Vec3f QuvTransform::getPosition(int mode) const
{
    if (mode == 0 || mode == 1)
        return _translation;
    if (mode == 4 || mode == 5)
        return getMatrix(4).getTrans();
    return osg::Vec3f();
}

osg::Quat QuvTransform::getRotation(int mode) const
{
    if (mode == 0 || mode == 1)
        return _rotation;
    if (mode == 4 || mode == 5)
        return MatrixUtils::getQuat(getMatrix(4));
    return osg::Quat();
}

osg::Vec3f QuvTransform::getScale(int mode) const
{
    if (mode == 0 || mode == 1)
        return _scale;
    if (mode == 4 || mode == 5)
        return MatrixUtils::getScale(getMatrix(4));
    return osg::Vec3f(1.0f, 1.0f, 1.0f);
}

osg::Matrixd QuvTransform::getMatrix(int mode) const
{
    composeMatrix();
    if (mode == 0 || mode == 1)
        return _matrix;
    if (mode == 4 || mode == 5)
        return MatrixUtils::getWorldMatrix(const_cast<QuvTransform*>(this));
    return osg::Matrixd();
}

void QuvTransform::setPosition(float x, float y, float z, int mode)
{
    const osg::Vec3d v(x, y, z);
    switch (mode)
    {
    case 0:
        _translation = v;
        break;
    case 1:
        _translation += osg::Vec3f(x, y, z);
        break;
    case 2:
    case 3:
        _translation = (osg::Matrixd::translate(v) * osg::Matrixd::rotate(_rotation) *
                        osg::Matrixd::translate(osg::Vec3d(_translation)))
                           .getTrans();
        break;
    case 4:
    {
        const osg::Matrixd parentWorld = MatrixUtils::getParentWorldMatrix(this);
        osg::Vec3d t = (osg::Matrixd::translate(v) * osg::Matrixd::inverse(parentWorld)).getTrans();
        if (_center != osg::Vec3f())
        {
            const osg::Vec3d c(_center);
            t -= (osg::Matrixd::translate(-c) * osg::Matrixd::rotate(_rotation) * osg::Matrixd::translate(c))
                     .getTrans();
        }
        _translation = t;
        break;
    }
    case 5:
    {
        const osg::Vec3f world = getPosition(4) + osg::Vec3f(x, y, z);
        setPosition(world.x(), world.y(), world.z(), 4);
        return;
    }
    default:
        return;
    }
    matrixChanged();
}

void QuvTransform::setRotation(double x, double y, double z, double w, int mode)
{
    setRotation(osg::Quat(x, y, z, w), mode);
}

void QuvTransform::setRotation(const osg::Quat& rotation, int mode)
{
    osg::Quat q = rotation;
    MatrixUtils::normalizeQuat(q);
    switch (mode)
    {
    case 0:
        _rotation = q;
        break;
    case 1:
        _rotation = _rotation * q;
        break;
    case 2:
    case 3:
        _rotation = q * _rotation;
        break;
    case 4:
        _rotation = q * inverseOf(MatrixUtils::getQuat(MatrixUtils::getParentWorldMatrix(this)));
        break;
    case 5:
        setRotation(getRotation(4) * q, 4);
        return;
    default:
        return;
    }
    matrixChanged();
}

void QuvTransform::setScale(float x, float y, float z, int mode)
{
    const osg::Vec3d center(_center);
    const osg::Matrixd current = osg::Matrixd::translate(-center) * osg::Matrixd::scale(osg::Vec3d(_scale)) *
                                 osg::Matrixd::rotate(_rotation);
    switch (mode)
    {
    case 0:
        _scale.set(x, y, z);
        break;
    case 1:
        _scale = MatrixUtils::getScale(current * osg::Matrixd::scale(x, y, z));
        break;
    case 2:
    case 3:
        _scale = MatrixUtils::getScale(osg::Matrixd::scale(x, y, z) * current);
        break;
    default:
        break;
    }
    matrixChanged();
}

void QuvTransform::setCenter(float x, float y, float z)
{
    _center.set(x, y, z);
    matrixChanged();
}

void QuvTransform::setMatrix(const osg::Matrixd& m, int mode)
{
    switch (mode)
    {
    case 0:
        _matrix = m;
        break;
    case 1:
        composeMatrix();
        _matrix = _matrix * m;
        break;
    case 2:
    case 3:
        composeMatrix();
        _matrix = m * _matrix;
        break;
    case 4:
        _matrix = m * osg::Matrixd::inverse(MatrixUtils::getParentWorldMatrix(this));
        break;
    case 5:
        composeMatrix();
        setMatrix(getMatrix(4) * m, 4);
        return;
    default:
        break;
    }
    updateCamera();
    osg::Quat scaleOrientation;
    _matrix.decompose(_translation, _rotation, _scale, scaleOrientation);
    _center.set(0.0f, 0.0f, 0.0f);
    _pending = false;
    updateIdentityFlag();
    dirtyBound();
}

void QuvTransform::setTraverseChildren(bool traverse)
{
    if (traverse == _traverseChildren)
        return;
    _traverseChildren = traverse;
    dirtyBound();
}

void QuvTransform::setBillboardMode(int mode)
{
    if (mode == _billboardMode)
        return;
    _billboardMode = mode;
    matrixChanged();
}

void QuvTransform::setAutoScale(bool autoScale)
{
    if (autoScale == _autoScale)
        return;
    _autoScale = autoScale;
    matrixChanged();
}

void QuvTransform::setReferenceFrame(int mode)
{
    _referenceMode = mode;
    matrixChanged();
}

void QuvTransform::reset()
{
    _traverseChildren = true;
    _identity = true;
    _billboardMode = NO_BILLBOARD;
    _autoScale = false;
    _referenceMode = 0;
    _pending = false;
    _matrix.makeIdentity();
    updateCamera();
    _translation.set(0.0f, 0.0f, 0.0f);
    _rotation.set(0.0, 0.0, 0.0, 1.0);
    _scale.set(1.0f, 1.0f, 1.0f);
    _center.set(0.0f, 0.0f, 0.0f);
    updateSimpleFlag();
    dirtyBound();
}

void QuvTransform::matrixChanged()
{
    _identity = false;
    _pending = true;
    dirtyBound();
    if (_camera.valid())
    {
        composeMatrix();
        updateCamera();
    }
    updateSimpleFlag();
}

void QuvTransform::composeMatrix() const
{
    if (!_pending)
        return;
    _matrix = composed(osg::Vec3d(_center), osg::Vec3d(_scale), _rotation, osg::Vec3d(_translation));
    _pending = false;
    updateIdentityFlag();
}

void QuvTransform::updateIdentityFlag() const
{
    _identity = isRelative() && _billboardMode == NO_BILLBOARD && !_autoScale && _matrix.isIdentity();
}

void QuvTransform::updateSimpleFlag()
{
    _simple = isRelative() && _billboardMode == NO_BILLBOARD && !_autoScale && !_camera.valid();
}

void QuvTransform::updateCamera() const
{
    if (_camera.valid())
        _camera->setViewMatrix(osg::Matrixd::inverse(_matrix));
}

void QuvTransform::setTranslationValue(const osg::Vec3f& translation)
{
    _translation = translation;
    matrixChanged();
}

void QuvTransform::setRotationValue(const osg::Quat& rotation)
{
    _rotation = rotation;
    matrixChanged();
}

void QuvTransform::setScaleValue(const osg::Vec3f& scale)
{
    _scale = scale;
    matrixChanged();
}

void QuvTransform::setCenterValue(const osg::Vec3f& center)
{
    _center = center;
    matrixChanged();
}

void QuvTransform::dirtyBox()
{
    for (Observer* observer : observersSnapshot())
        observer->boxDirty(this);
}

void QuvTransform::setBoxRect(const BoxState& state)
{
    boxStateChanged(this, state);
    for (Observer* observer : observersSnapshot())
        observer->boxRectChanged(this, state);
}

void QuvTransform::setBoxPosition(const float xy[2])
{
    if (_camera.valid())
        return;
    _translation.x() = xy[0];
    _translation.y() = xy[1];
    matrixChanged();
}

void QuvTransform::propagateResolution(const BoxState& state)
{
    for (Observer* observer : observersSnapshot())
        observer->boxResolutionChanged(this, state);
}
