#include "gui/GUICanvasTransform.h"

#include "gui/CanvasOverlayCamera.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUICanvas.h"
#include "render/quvosg/HUDNode.h"
#include "render/quvosg/RenderBinCallbacks.h"

#include <osgUtil/CullVisitor>

namespace quv {

namespace {

// What the HUD of a screen canvas always clears: nothing. Clearing the
// colour buffer there would wipe the scene drawn before it; the HUD still
// clears depth for depth-tested content.
constexpr GLbitfield kCanvasHUDClearMask = 0;

} // namespace

void CanvasCameraCallback::operator()(osg::Node* /*node*/, osg::NodeVisitor* visitor)
{
    if (!_root || !visitor)
        return;
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
        _root->getChild(i)->accept(*visitor);
}

GUICanvasTransform::GUICanvasTransform()
    : _cameraCallback(new CanvasCameraCallback(this)), _renderBinCallback(new quvosg::RenderBinRootCallback)
{
    applyTechnique();
}

GUICanvasTransform::GUICanvasTransform(const GUICanvasTransform& other, const osg::CopyOp& copyop)
    : osg::MatrixTransform(other, copyop), QuvBoxTransform(other), _drawOrder(other._drawOrder),
      _technique(other._technique), _viewMatrix(other._viewMatrix), _projectionMatrix(other._projectionMatrix),
      _cameraCallback(new CanvasCameraCallback(this)), _renderBinCallback(new quvosg::RenderBinRootCallback)
{
    // The copied cull callbacks may hold the source's render-bin callback.
    setCullCallback(nullptr);
    applyTechnique();
}

GUICanvasTransform::~GUICanvasTransform() = default;

void GUICanvasTransform::traverse(osg::NodeVisitor& visitor)
{
    if (visitor.asCullVisitor())
    {
        if (_technique == SCREEN_CAMERA && _screenCamera.valid())
        {
            _screenCamera->accept(visitor);
            return;
        }
        if (_technique == OVERLAY_CAMERA && _overlayCamera.valid())
        {
            _overlayCamera->accept(visitor);
            return;
        }
    }
    osg::MatrixTransform::traverse(visitor);
}

void GUICanvasTransform::setBoxRect(const BoxState& state)
{
    QuvBoxTransform::boxStateChanged(this, state);
}

osg::ref_ptr<QuvPickSurface> GUICanvasTransform::createPickSurface(const osg::NodePath& /*path*/)
{
    QuvGUICanvas* canvas = QuvGUICanvas::canvasFromNode(this);
    if (!canvas)
        return nullptr;
    osg::ref_ptr<QuvPickSurface> parent = QuvPickSurface::findParentPickSurface(this);
    return new QuvCanvasPickSurface(canvas, parent.get());
}

void GUICanvasTransform::setTechnique(Technique technique)
{
    _technique = technique;
    applyTechnique();
}

void GUICanvasTransform::setViewMatrix(const osg::Matrixd& view)
{
    _viewMatrix = view;
    applyTechnique();
}

void GUICanvasTransform::setProjectionMatrix(const osg::Matrixd& projection)
{
    _projectionMatrix = projection;
    applyTechnique();
}

void GUICanvasTransform::setDrawOrder(int order)
{
    _drawOrder = order;
    if (_overlayCamera.valid())
        _overlayCamera->setDrawOrder(order);
    if (_screenCamera.valid())
        _screenCamera->setRenderOrder(osg::Camera::POST_RENDER, order);
}

void GUICanvasTransform::applyTechnique()
{
    if (_technique == INLINE)
    {
        if (getCullCallback() != _renderBinCallback.get())
        {
            removeCullCallback(_renderBinCallback.get());
            addCullCallback(_renderBinCallback.get());
        }
    }
    else
        removeCullCallback(_renderBinCallback.get());

    if (_technique == SCREEN_CAMERA)
    {
        if (!_screenCamera.valid())
        {
            _screenCamera = new quvosg::HUDNode;
            _screenCamera->setName("Canvas");
            _screenCamera->setCullingActive(false);
            _screenCamera->setCullCallback(_cameraCallback.get());
            _screenCamera->checkCallback = _cameraCallback.get();
            _screenCamera->baseClearMask = kCanvasHUDClearMask;
        }
        _screenCamera->setRenderOrder(osg::Camera::POST_RENDER, _drawOrder);
        _screenCamera->setViewMatrix(_viewMatrix);
        _screenCamera->setProjectionMatrix(_projectionMatrix);
    }
    else if (_technique == OVERLAY_CAMERA && !_overlayCamera.valid())
        _overlayCamera = new CanvasOverlayCamera(_cameraCallback.get(), _drawOrder);
}

} // namespace quv
