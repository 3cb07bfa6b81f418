#include "render/QuvWindowPickSurface.h"

#include "core/QuvGlobalState.h"

#include <osg/Camera>
#include <osgUtil/SceneView>

#include <cmath>

QuvWindowPickSurface::QuvWindowPickSurface(QuvWindow* window, osg::Group* root, int eye, bool screenLayer)
    : _eye(eye), _screenLayer(screenLayer), _root(root), _window(window)
{
}

quv::Object* QuvWindowPickSurface::getOwner() const { return _window.get(); }

void QuvWindowPickSurface::resolveEye(float x, float y) const
{
    if (_eye < 0)
        _eye = _window->EyeFromDisplayCoords(x, y, 0);
}

osg::Matrixd& QuvWindowPickSurface::getMatrix(osg::Matrixd& out) const
{
    out = osg::Matrixd::inverse(_window->eyeViewMatrix(_eye));
    return out;
}

void QuvWindowPickSurface::getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const
{
    resolveEye(x, y);
    const osg::Viewport* viewport = _window->GetSceneView()->getViewport();
    const osg::Matrixd window = viewport ? viewport->computeWindowMatrix() : osg::Matrixd();
    _window->AdjustEyeCoordsForDisplay(x, y, _eye, 0);
    int width = 0, height = 0;
    _window->getNativeSize(width, height);
    const osg::Camera* camera = _root.valid() ? _root->asCamera() : nullptr;
    const osg::Matrixd toRoot =
        osg::Matrixd::inverse(camera ? camera->getProjectionMatrix() * window
                                     : _window->eyeViewMatrix(_eye) * _window->eyeProjectionMatrix(_eye) * window);
    const double px = x * static_cast<double>(width - 1);
    const double py = y * static_cast<double>(height - 1);
    start = osg::Vec3d(px, py, 0.0) * toRoot;
    end = osg::Vec3d(px, py, 1.0) * toRoot;
    if (camera)
    {
        // A HUD's depth range is a sliver: the segment spans its content instead.
        const osg::BoundingSphere& bound = _root->getBound();
        if (bound.radius() > 0.0f)
        {
            const double reach = std::fabs(bound.center().z()) + bound.radius();
            start.z() = reach;
            end.z() = -reach;
        }
    }
}

void QuvWindowPickSurface::getSurfacePosition(float x, float y, float& u, float& v) const
{
    resolveEye(x, y);
    _window->DisplayToWindow(x, y, u, v, 0, _eye);
    if (!_root.valid() || !_root->asCamera())
        return;
    const QuvGlobalState& global = QuvGlobalState::get();
    if (global.rotatedDisplay)
    {
        // The inverse of the quarter turn the screen layer and overlay are drawn with.
        const float turnedU = v;
        v = 1.0f - u;
        u = turnedU;
    }
    float extent[2] = {static_cast<float>(global.referenceScreenWidth),
                       static_cast<float>(global.referenceScreenHeight)};
    float crop[4];
    if (_screenLayer)
        _window->GetCropRect(crop, -3);
    else
    {
        _window->GetSize(extent, 3);
        _window->GetCropRect(crop, -4);
    }
    u = (crop[2] * extent[0] - crop[0] * extent[0]) * u + crop[0] * extent[0];
    v = (crop[3] * extent[1] - crop[1] * extent[1]) * v + crop[1] * extent[1];
}
