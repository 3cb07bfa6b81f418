// The window's projection, clip planes, crop rectangles, view offsets and
// camera source.

#include "render/QuvWindow.h"

#include "core/MatrixUtils.h"
#include "render/QuvWindowPrivate.h"

#include <osgUtil/CullVisitor>

#include <algorithm>

namespace {

const double kAutoNear = 0.00001;
const double kAutoFar = 100000.0;

osg::Matrixd fromFloats(const float* m16)
{
    osg::Matrixd m;
    m.set(osg::Matrixf(m16));
    return m;
}

void toFloats(const osg::Matrixd& m, float* out16)
{
    const osg::Matrixf f(m);
    std::copy(f.ptr(), f.ptr() + 16, out16);
}

// Near and far of a frustum, else of an orthographic projection.
bool readNearFar(const osg::Matrixd& m, double& nearClip, double& farClip)
{
    double l, r, b, t;
    return m.getFrustum(l, r, b, t, nearClip, farClip) || m.getOrtho(l, r, b, t, nearClip, farClip);
}

// A layer's cropper after a crop to the rectangle: none for the whole window,
// so that its projection is used as it stands.
void setCropper(osg::ref_ptr<MatrixUtils::ProjectionCropper>& cropper, double xmin, double xmax, double ymin,
                double ymax)
{
    if (xmin == 0.0 && xmax == 1.0 && ymin == 0.0 && ymax == 1.0)
        cropper = nullptr;
    else
    {
        if (!cropper.valid())
            cropper = new MatrixUtils::ProjectionCropper;
        cropper->setCrop(xmin, xmax, ymin, ymax);
    }
}

} // namespace

// ---- Field of view and aspect ----------------------------------------------------

void QuvWindow::refitAspect()
{
    QuvWindowPrivate& p = *_p;
    double width = p.sizePixels[0];
    double height = p.sizePixels[1];
    if (p.aspectPerEye && p.stereoMode == 0x40)
        width /= 2.0;
    else if (p.aspectPerEye && p.stereoMode == 4)
        height /= 2.0;
    p.aspect = width / height;
    double l, r, b, t, n, f;
    if (p.projectionMode == 0 && p.projection.getOrtho(l, r, b, t, n, f))
    {
        const double half = (t - b) / 2.0 * p.aspect;
        p.projection.makeOrtho(-half, half, b, t, n, f);
    }
    else if (p.projectionMode == 1 && p.projection.getFrustum(l, r, b, t, n, f))
    {
        const double half = (t - b) / 2.0 * p.aspect;
        p.projection.makeFrustum(-half, half, b, t, n, f);
    }
    SetStereoOverlap(p.stereoOverlap);
}

void QuvWindow::SetFOV(double fov, double aspect)
{
    QuvWindowPrivate& p = *_p;
    p.aspect = aspect;
    p.fov = fov;
    p.frustumCallback->leftProjectionSet = false;
    p.frustumCallback->rightProjectionSet = false;
    p.autoAspect = aspect < 0.0;
    if (p.autoAspect)
        refitAspect();
    SetStereoOverlap(p.stereoOverlap);
    double l, r, b, t, n = 0.1, f = 1000.0;
    if (p.projectionMode == 1)
        p.projection.getFrustum(l, r, b, t, n, f);
    else if (p.projectionMode == 0)
        p.projection.getOrtho(l, r, b, t, n, f);
    else
        readNearFar(p.projection, n, f);
    p.projectionMode = 1;
    p.projection.makePerspective(fov, p.aspect, n, f);
}

bool QuvWindow::GetAutoAspectRatio() const { return _p->autoAspect; }

// ---- Clip planes --------------------------------------------------------------------

void QuvWindow::clampProjection(osg::Matrixd& projection, double nearClip, double farClip) const
{
    // The visitor's near/far ratio would raise the near plane; its setter also
    // drops an inheritance bit, so both are put back.
    osgUtil::CullVisitor* cv = _p->sceneView->getCullVisitor();
    const double ratio = cv->getNearFarRatio();
    const unsigned inheritance = cv->getInheritanceMask();
    cv->setNearFarRatio(0.0);
    osgUtil::CullVisitor::value_type n = nearClip, f = farClip;
    cv->clampProjectionMatrix(projection, n, f);
    cv->setNearFarRatio(ratio);
    cv->setInheritanceMask(inheritance);
}

void QuvWindow::setAutomaticClipping(bool automatic)
{
    osgUtil::SceneView& sv = *_p->sceneView;
    if (automatic)
    {
        sv.setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
        sv.setCullingMode(sv.getCullingMode() & ~osg::CullSettings::FAR_PLANE_CULLING);
    }
    else
    {
        sv.setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        sv.setCullingMode(sv.getCullingMode() | osg::CullSettings::FAR_PLANE_CULLING);
    }
}

void QuvWindow::SetClip(double nearClip, double farClip, int eyes)
{
    QuvWindowPrivate& p = *_p;
    const bool automatic = nearClip < 0.0 || farClip < 0.0;
    if (eyes == 3)
    {
        p.nearClip = nearClip;
        p.farClip = farClip;
        setAutomaticClipping(automatic);
        if (!automatic)
            clampProjection(p.projection, nearClip, farClip);
        else if (p.projectionMode != 2)
            clampProjection(p.projection, kAutoNear, kAutoFar);
        SetStereoOverlap(p.stereoOverlap);
    }
    if (automatic)
        return;
    StereoFrustumCallback& eyesCallback = *p.frustumCallback;
    if ((eyes & 1) && eyesCallback.leftProjectionSet)
        clampProjection(eyesCallback.leftProjection, nearClip, farClip);
    if ((eyes & 2) && eyesCallback.rightProjectionSet)
        clampProjection(eyesCallback.rightProjection, nearClip, farClip);
}

bool QuvWindow::GetAutoClip() const
{
    return _p->sceneView->getComputeNearFarMode() != osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR;
}

void QuvWindow::SetNearFarRatio(float ratio) { _p->sceneView->setNearFarRatio(ratio); }

osg::Matrixd QuvWindow::eyeProjection(const osg::Matrixd& projection, int eye) const
{
    if (eye == 1)
        return _p->sceneView->computeLeftEyeProjection(projection);
    if (eye == 2)
        return _p->sceneView->computeRightEyeProjection(projection);
    return projection;
}

osg::Matrixd QuvWindow::clipProjection(int eye) const
{
    // With automatic clipping the scene view's projection holds the planes
    // the last cull computed.
    if (GetAutoClip())
        return eyeProjection(_p->sceneView->getProjectionMatrix(), eye);
    return eyeProjection(_p->projection, eye);
}

double QuvWindow::GetNearClip(int eye) const
{
    double n = 0.0, f = 0.0;
    readNearFar(clipProjection(eye), n, f);
    return n;
}

double QuvWindow::GetFarClip(int eye) const
{
    double n = 0.0, f = 0.0;
    readNearFar(clipProjection(eye), n, f);
    return f;
}

double QuvWindow::GetVerticalFOV(int eye) const
{
    return MatrixUtils::getVerticalFOV(eyeProjection(_p->projection, eye));
}

double QuvWindow::GetHorizontalFOV(int eye) const
{
    return MatrixUtils::getHorizontalFOV(eyeProjection(_p->projection, eye));
}

double QuvWindow::GetAspectRatio(int eye) const
{
    return MatrixUtils::getAspectRatio(eyeProjection(_p->projection, eye));
}

// ---- Explicit projections -------------------------------------------------------------

void QuvWindow::setExplicitProjection(const osg::Matrixd& projection, int mode, int eye)
{
    QuvWindowPrivate& p = *_p;
    StereoFrustumCallback& eyes = *p.frustumCallback;
    if (eye == 1)
    {
        eyes.leftProjection = projection;
        eyes.leftProjectionSet = true;
    }
    else if (eye == 2)
    {
        eyes.rightProjection = projection;
        eyes.rightProjectionSet = true;
    }
    else if (eye == 3)
    {
        p.projectionMode = mode;
        p.projection = projection;
        p.autoAspect = false;
        eyes.leftProjectionSet = false;
        eyes.rightProjectionSet = false;
    }
}

void QuvWindow::SetFrustum(float l, float r, float b, float t, float n, float f, int eye)
{
    setAutomaticClipping(f < 0.0f);
    setExplicitProjection(osg::Matrixd::frustum(l, r, b, t, n, f < 0.0f ? kAutoFar : f), 1, eye);
}

void QuvWindow::SetOrtho(float l, float r, float b, float t, float n, float f, int eye)
{
    setAutomaticClipping(f < 0.0f);
    setExplicitProjection(osg::Matrixd::ortho(l, r, b, t, n, f < 0.0f ? kAutoFar : f), 0, eye);
}

void QuvWindow::SetProjectionMatrix(const float* m16, int eye)
{
    if (eye == 3)
        setAutomaticClipping(false);
    if (eye >= 1 && eye <= 3)
        setExplicitProjection(fromFloats(m16), 2, eye);
}

void QuvWindow::GetProjectionMatrix(float* out16, int eye) const { toFloats(eyeProjectionMatrix(eye), out16); }

// ---- Crop rectangles ------------------------------------------------------------------

void QuvWindow::SetCropRect(float x0, float y0, float x1, float y1, int layer)
{
    QuvWindowPrivate& p = *_p;
    const double xmin = std::min(x0, x1), xmax = std::max(x0, x1);
    const double ymin = std::min(y0, y1), ymax = std::max(y0, y1);
    if (layer == -4)
    {
        setCropper(p.overlayCropper, xmin, xmax, ymin, ymax);
        UpdateSizeInternal();
    }
    else if (layer == -1)
    {
        setCropper(p.sceneCropper, xmin, xmax, ymin, ymax);
        p.frustumCallback->cropper = p.sceneCropper;
    }
}

void QuvWindow::GetCropRect(float* out4, int layer) const
{
    const QuvWindowPrivate& p = *_p;
    const MatrixUtils::ProjectionCropper* cropper =
        layer == -4 ? p.overlayCropper.get() : layer == -1 ? p.sceneCropper.get() : nullptr;
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::copy(whole, whole + 4, out4);
    if (!cropper)
        return;
    // The cropper keeps fractions of the extent: map the unit square through it.
    osg::Matrixd unit = osg::Matrixd::ortho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0), cropped;
    cropper->crop(cropped, unit);
    double l, r, b, t, n, f;
    if (cropped.getOrtho(l, r, b, t, n, f))
    {
        out4[0] = static_cast<float>(l);
        out4[1] = static_cast<float>(b);
        out4[2] = static_cast<float>(r);
        out4[3] = static_cast<float>(t);
    }
}

// ---- View offsets, view linkables and the camera ---------------------------------------

void QuvWindow::SetViewOffset(const float* m16, int eyes, int order)
{
    QuvWindowPrivate& p = *_p;
    osg::Matrixd m = fromFloats(m16);
    MatrixUtils::flipHandedness(m);
    if (eyes == 3)
    {
        p.viewOffset = m;
        p.viewOffsetOrder = order;
    }
    StereoFrustumCallback& cb = *p.frustumCallback;
    if (eyes & 1)
    {
        cb.leftOffset = m;
        cb.leftOffsetInverse = osg::Matrixd::inverse(m);
        cb.leftOffsetOrder = order;
    }
    if (eyes & 2)
    {
        cb.rightOffset = m;
        cb.rightOffsetInverse = osg::Matrixd::inverse(m);
        cb.rightOffsetOrder = order;
    }
}

void QuvWindow::GetViewOffset(float* out16, int eye) const
{
    const QuvWindowPrivate& p = *_p;
    osg::Matrixd m = eye == 1 ? p.frustumCallback->leftOffset
                   : eye == 2 ? p.frustumCallback->rightOffset
                              : p.viewOffset;
    MatrixUtils::flipHandedness(m);
    toFloats(m, out16);
}

int QuvWindow::GetViewOffsetMultOrder(int eye) const
{
    const QuvWindowPrivate& p = *_p;
    return eye == 1 ? p.frustumCallback->leftOffsetOrder
         : eye == 2 ? p.frustumCallback->rightOffsetOrder
                    : p.viewOffsetOrder;
}

void QuvWindow::SetViewLinkable(quv::Linkable* linkable, int frame, int eyes)
{
    QuvWindowPrivate& p = *_p;
    if (eyes == 3)
    {
        p.viewLinkable = linkable;
        p.viewLinkableFrame = frame;
    }
    if (eyes & 1)
    {
        p.frustumCallback->leftLinkable = linkable;
        p.frustumCallback->leftLinkableFrame = frame;
    }
    if (eyes & 2)
    {
        p.frustumCallback->rightLinkable = linkable;
        p.frustumCallback->rightLinkableFrame = frame;
    }
}

quv::Linkable* QuvWindow::GetViewLinkable(int eye) const
{
    switch (eye)
    {
    case 1: return _p->frustumCallback->leftLinkable.get();
    case 2: return _p->frustumCallback->rightLinkable.get();
    case 3: return _p->viewLinkable.get();
    default: return nullptr;
    }
}

osg::Matrixd QuvWindow::cameraMatrix() const
{
    const QuvWindowPrivate& p = *_p;
    if (p.viewLinkable.valid())
        return StereoFrustumCallback::linkableCamera(p.viewLinkable.get(), p.viewLinkableFrame);
    return p.view.valid() ? p.view->getMatrix() : osg::Matrixd();
}

osg::Matrixd QuvWindow::cameraMatrixWithOffset() const
{
    const QuvWindowPrivate& p = *_p;
    const osg::Matrixd c = cameraMatrix();
    return p.viewOffsetOrder != 0 ? c * p.viewOffset : p.viewOffset * c;
}

osg::Matrixd QuvWindow::eyeViewMatrix(int eye) const
{
    if (eye == 1 || eye == 2)
    {
        const osg::Matrixd view = osg::Matrixd::inverse(cameraMatrix());
        const osgUtil::SceneView& sv = *_p->sceneView;
        return eye == 1 ? sv.computeLeftEyeView(view) : sv.computeRightEyeView(view);
    }
    return osg::Matrixd::inverse(cameraMatrixWithOffset());
}

osg::Matrixd QuvWindow::eyeProjectionMatrix(int eye) const
{
    const QuvWindowPrivate& p = *_p;
    if (eye == 1 || eye == 2)
        return eyeProjection(p.projection, eye);
    osg::Matrixd m = p.projection;
    if (p.sceneCropper.valid())
        p.sceneCropper->crop(m, p.projection);
    return m;
}

void QuvWindow::GetViewMatrix(float* out16, int eye) const
{
    osg::Matrixd m = osg::Matrixd::inverse(eyeViewMatrix(eye));
    MatrixUtils::flipHandedness(m);
    toFloats(m, out16);
}
