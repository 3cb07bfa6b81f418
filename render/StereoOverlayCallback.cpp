#include "render/StereoOverlayCallback.h"

#include <osg/Math>

#include <cmath>

void StereoOverlayCallback::set(double overlap, double fov, double aspect, double nearClip, double farClip)
{
    _overlap = overlap;
    _fov = fov;
    _aspect = aspect;
    _near = nearClip;
    _far = farClip;
    _leftDirty = _rightDirty = true;
}

const osg::Matrixd& StereoOverlayCallback::projection(bool left) const
{
    bool& dirty = left ? _leftDirty : _rightDirty;
    osg::Matrixd& cached = left ? _left : _right;
    if (dirty)
    {
        const double t = std::tan(osg::DegreesToRadians(_fov) / 2.0) * _near;
        const double w = t * _aspect;
        const double s = (1.0 - _overlap) * w;
        cached = left ? osg::Matrixd::frustum(-w - s, w - s, -t, t, _near, _far)
                      : osg::Matrixd::frustum(s - w, w + s, -t, t, _near, _far);
        dirty = false;
    }
    return cached;
}

osg::Matrixd StereoOverlayCallback::computeLeftEyeProjection(const osg::Matrixd&) const { return projection(true); }

osg::Matrixd StereoOverlayCallback::computeLeftEyeView(const osg::Matrixd& view) const
{
    return _sceneView->computeLeftEyeViewImplementation(view);
}

osg::Matrixd StereoOverlayCallback::computeRightEyeProjection(const osg::Matrixd&) const { return projection(false); }

osg::Matrixd StereoOverlayCallback::computeRightEyeView(const osg::Matrixd& view) const
{
    return _sceneView->computeRightEyeViewImplementation(view);
}
