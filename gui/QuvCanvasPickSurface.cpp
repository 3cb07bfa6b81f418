#include "gui/QuvCanvasPickSurface.h"

#include "core/MatrixUtils.h"
#include "gui/GUICanvasTransform.h"
#include "gui/QuvGUICanvas.h"

#include <cmath>

namespace {

// A segment perpendicular to the canvas plane through (x, y), spanning the
// root's depth; flat when the bound is empty.
void segmentThrough(double x, double y, const osg::BoundingSphere& bound, osg::Vec3d& start, osg::Vec3d& end)
{
    const double depth = bound.radius() > 0.0f ? std::abs(bound.center().z()) + bound.radius() : 0.0;
    start.set(x, y, depth);
    end.set(x, y, -depth);
}

} // namespace

QuvCanvasPickSurface::QuvCanvasPickSurface(QuvGUICanvas* canvas, QuvPickSurface* parent)
    : _canvas(canvas), _parent(parent)
{
    _canvas->addSurface(this);
}

QuvCanvasPickSurface::~QuvCanvasPickSurface() { _canvas->removeSurface(this); }

quv::Object* QuvCanvasPickSurface::getOwner() const { return _canvas.get(); }

osg::Group* QuvCanvasPickSurface::getRoot() const { return _canvas->getRoot(); }

osg::Matrixd& QuvCanvasPickSurface::getMatrix(osg::Matrixd& out) const
{
    out.makeIdentity();
    return out;
}

bool QuvCanvasPickSurface::followsPointer() const
{
    return _parent.valid() && (_canvas->getMouseStyle() & QuvGUICanvas::STYLE_FOLLOW_POINTER);
}

void QuvCanvasPickSurface::parentSegmentInNodeFrame(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const
{
    _parent->getPickSegment(x, y, start, end);
    QuvTransform* transform = _canvas->getTransform();
    osg::Matrixd toNode;
    if (_canvas->GetReferenceFrame() == 1)
    {
        // A canvas that moves with the viewpoint: through the eye's pose, then the node's own matrix.
        osg::Matrixd eye;
        _parent->getMatrix(eye);
        osg::Matrixd fromEye, fromLocal;
        fromEye.invert(eye);
        fromLocal.invert(transform->getMatrix());
        toNode = fromEye * fromLocal;
    }
    else
        toNode.invert(MatrixUtils::getWorldMatrix(transform));
    start = start * toNode;
    end = end * toNode;
}

void QuvCanvasPickSurface::getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const
{
    quv::GUICanvasTransform* root = _canvas->getRoot();
    const osg::Vec4f rect = _canvas->getRect();
    const osg::BoundingSphere& bound = root->getBound();
    if (!followsPointer())
    {
        const osg::Vec2f cursor = _canvas->getCursorPosition(false);
        const osg::Vec3d point = osg::Vec3d(cursor.x(), cursor.y(), 0.0) * root->getMatrix();
        segmentThrough(point.x(), point.y(), bound, start, end);
        return;
    }
    const int mode = _canvas->getRenderMode();
    if (mode == QuvGUICanvas::SCREEN_ORTHO || mode == QuvGUICanvas::SCREEN_PERSPECTIVE)
    {
        float fx = 0.0f, fy = 0.0f;
        _parent->getSurfacePosition(x, y, fx, fy);
        const double width = rect[2] - rect[0], height = rect[3] - rect[1];
        if (mode == QuvGUICanvas::SCREEN_PERSPECTIVE)
        {
            const double px = fx * (width - 1.0), py = fy * (height - 1.0);
            const osg::Matrixd window =
                osg::Matrixd::translate(1.0, 1.0, 1.0) * osg::Matrixd::scale(width / 2.0, height / 2.0, 0.5);
            osg::Matrixd inverse;
            inverse.invert(root->getViewMatrix() * root->getProjectionMatrix() * window);
            start = osg::Vec3d(px, py, -1.0) * inverse;
            end = osg::Vec3d(px, py, 1.0) * inverse;
            return;
        }
        segmentThrough(rect[0] + width * fx, rect[1] + height * fy, bound, start, end);
        return;
    }
    osg::Vec3d lineStart, lineEnd, hit;
    parentSegmentInNodeFrame(x, y, lineStart, lineEnd);
    if (!_canvas->intersectRootPlane(lineStart, lineEnd, hit))
    {
        // No single point under the pointer: nothing can be picked.
        start = end = osg::Vec3d();
        return;
    }
    segmentThrough(hit.x(), hit.y(), bound, start, end);
}

void QuvCanvasPickSurface::getSurfacePosition(float x, float y, float& u, float& v) const
{
    const osg::Vec2f cursor = _canvas->getCursorPosition(false);
    u = cursor.x();
    v = cursor.y();
    if (!followsPointer())
        return;
    const int mode = _canvas->getRenderMode();
    if (mode == QuvGUICanvas::SCREEN_ORTHO || mode == QuvGUICanvas::SCREEN_PERSPECTIVE)
    {
        const osg::Vec4f rect = _canvas->getRect();
        float fx = 0.0f, fy = 0.0f;
        _parent->getSurfacePosition(x, y, fx, fy);
        u = rect[0] + (rect[2] - rect[0]) * fx;
        v = rect[1] + (rect[3] - rect[1]) * fy;
        return;
    }
    osg::Vec3d lineStart, lineEnd, hit;
    parentSegmentInNodeFrame(x, y, lineStart, lineEnd);
    osg::Matrixd toPixels;
    if (!_canvas->intersectRootPlane(lineStart, lineEnd, hit) || !toPixels.invert(_canvas->getRoot()->getMatrix()))
        return;
    const osg::Vec3d pixels = hit * toPixels;
    if (std::isfinite(pixels.x()) && std::isfinite(pixels.y()))
    {
        u = static_cast<float>(pixels.x());
        v = static_cast<float>(pixels.y());
    }
}

QuvCanvasManualPickSurface::QuvCanvasManualPickSurface(QuvGUICanvas* canvas, float x, float y)
    : _canvas(canvas), _x(x), _y(y)
{
}

quv::Object* QuvCanvasManualPickSurface::getOwner() const { return _canvas.get(); }

osg::Group* QuvCanvasManualPickSurface::getRoot() const { return _canvas->getRoot(); }

osg::Matrixd& QuvCanvasManualPickSurface::getMatrix(osg::Matrixd& out) const
{
    out.makeIdentity();
    return out;
}

void QuvCanvasManualPickSurface::getPickSegment(float, float, osg::Vec3d& start, osg::Vec3d& end) const
{
    const osg::BoundingSphere& bound = _canvas->getRoot()->getBound();
    if (bound.radius() > 0.0f)
        segmentThrough(_x, _y, bound, start, end);
    else
    {
        start.set(_x, _y, 0.0);
        end.set(_x, _y, 1.0);
    }
}
