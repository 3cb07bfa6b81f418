#pragma once
// quv::GUICanvasTransform: the root of a GUI canvas ("canvas_root"). Its
// matrix places the canvas's pixel plane; its layout box (a root box) is the
// canvas rectangle, which it hands down to the boxes of the widgets below.
// It draws its children by one of three techniques: inline in the scene, in
// an overlay camera over the scene (world-overlay canvases) or in a HUD
// camera over the window (screen canvases); for the cameras the cull
// traversal goes through the camera instead of the children.
//
// It is the pick-surface factory of the nodes below it (a canvas pick surface
// of its canvas). CanvasCameraCallback sends a visitor to the root's children;
// the cameras use it in place of children of their own.

#include "render/QuvPickSurface.h"
#include "scene/QuvBoxTransform.h"

#include <osg/MatrixTransform>
#include <osg/NodeCallback>

namespace quvosg {
class HUDNode;
class RenderBinRootCallback;
} // namespace quvosg

namespace quv {

class CanvasOverlayCamera;
class GUICanvasTransform;

class CanvasCameraCallback : public osg::NodeCallback
{
public:
    // root is not counted: the root owns this callback.
    explicit CanvasCameraCallback(GUICanvasTransform* root) : _root(root) {}
    // Sends the visitor to every child of the root, in order.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

private:
    GUICanvasTransform* _root;
};

class GUICanvasTransform : public osg::MatrixTransform, public QuvBoxTransform, public QuvPickSurfaceFactory
{
public:
    enum Technique
    {
        SCREEN_CAMERA,
        OVERLAY_CAMERA,
        INLINE
    };

    // Inline, identity matrices, no cameras.
    GUICanvasTransform();
    GUICanvasTransform(const GUICanvasTransform& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Node(quv, GUICanvasTransform)

    // Cull visitors go through the technique's camera; others as a group.
    void traverse(osg::NodeVisitor& visitor) override;

    // A laid-out box goes down to the boxes below.
    void setBoxRect(const BoxState& state) override;
    void dirtyBox() override {}
    void setBoxPosition(const float* /*xy*/) override {}
    void propagateResolution(const BoxState& /*state*/) override {}

    // A new canvas pick surface of the canvas owning this root, its parent the
    // surface above the root; null when the root belongs to no canvas.
    osg::ref_ptr<QuvPickSurface> createPickSurface(const osg::NodePath& path) override;

    // Chooses how the children are drawn.
    void setTechnique(Technique technique);
    Technique getTechnique() const { return _technique; }
    // Stores the matrix and applies the technique again.
    void setViewMatrix(const osg::Matrixd& view);
    void setProjectionMatrix(const osg::Matrixd& projection);
    const osg::Matrixd& getViewMatrix() const { return _viewMatrix; }
    const osg::Matrixd& getProjectionMatrix() const { return _projectionMatrix; }
    // The post-render order of the cameras.
    void setDrawOrder(int order);
    int getDrawOrder() const { return _drawOrder; }

    // The HUD camera of the screen technique; null before it is first used.
    quvosg::HUDNode* getScreenCamera() const { return _screenCamera.get(); }
    // The overlay camera of the overlay technique; null before it is first used.
    CanvasOverlayCamera* getOverlayCamera() const { return _overlayCamera.get(); }
    CanvasCameraCallback* getCameraCallback() const { return _cameraCallback.get(); }

protected:
    ~GUICanvasTransform() override;

private:
    // Brings cameras and callbacks in line with the technique.
    void applyTechnique();

    int _drawOrder = 0;
    Technique _technique = INLINE;
    osg::Matrixd _viewMatrix;
    osg::Matrixd _projectionMatrix;
    osg::ref_ptr<CanvasCameraCallback> _cameraCallback;
    osg::ref_ptr<CanvasOverlayCamera> _overlayCamera;
    osg::ref_ptr<quvosg::HUDNode> _screenCamera;
    osg::ref_ptr<quvosg::RenderBinRootCallback> _renderBinCallback;
};

} // namespace quv
