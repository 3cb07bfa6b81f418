#pragma once
// The pick surfaces of a GUI canvas.
//
// QuvCanvasPickSurface picks on a canvas the way it is seen through a parent
// surface (the window's): under the system pointer when the canvas follows
// it (style bit 4), else under the canvas cursor; without a parent always
// under the cursor. Its segments are in the canvas node's frame, through the
// canvas plane's point and perpendicular to it. While it lives the canvas
// lists it.
//
// QuvCanvasManualPickSurface picks at a fixed point in canvas pixels, among
// the root's children only.

#include "render/QuvPickSurface.h"

#include <osg/ref_ptr>

class QuvGUICanvas;

class QuvCanvasPickSurface : public QuvPickSurface
{
public:
    // parent may be null.
    QuvCanvasPickSurface(QuvGUICanvas* canvas, QuvPickSurface* parent);

    // The canvas.
    quv::Object* getOwner() const override;
    // The canvas root.
    osg::Group* getRoot() const override;
    // Identity.
    osg::Matrixd& getMatrix(osg::Matrixd& out) const override;
    // Through the point where the pointer (or the cursor) meets the canvas;
    // empty (start equals end) when the pointer's line does not cross the
    // canvas plane in a single point.
    void getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const override;
    // Canvas pixels under the pointer (or the cursor point); the cursor point
    // when the pointer's line does not cross the canvas plane in a single point.
    void getSurfacePosition(float x, float y, float& u, float& v) const override;

    QuvGUICanvas* getCanvas() const { return _canvas.get(); }
    QuvPickSurface* getParent() const { return _parent.get(); }

protected:
    ~QuvCanvasPickSurface() override;

private:
    // Whether the pointer decides (a parent, and style bit 4).
    bool followsPointer() const;
    // The parent's segment for the display position in the canvas node's frame.
    void parentSegmentInNodeFrame(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const;

    osg::ref_ptr<QuvGUICanvas> _canvas;
    osg::ref_ptr<QuvPickSurface> _parent;
};

class QuvCanvasManualPickSurface : public QuvPickSurface
{
public:
    // The point in canvas pixels.
    QuvCanvasManualPickSurface(QuvGUICanvas* canvas, float x, float y);

    quv::Object* getOwner() const override;
    osg::Group* getRoot() const override;
    osg::Matrixd& getMatrix(osg::Matrixd& out) const override;
    // Through the stored point across the root's depth; the display position is ignored.
    void getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const override;
    // Nothing.
    void getSurfacePosition(float /*x*/, float /*y*/, float& /*u*/, float& /*v*/) const override {}
    // Only the root's children, in pixels.
    bool pickChildrenOnly() const override { return true; }

protected:
    ~QuvCanvasManualPickSurface() override = default;

private:
    osg::ref_ptr<QuvGUICanvas> _canvas;
    float _x;
    float _y;
};
