#include "gui/CanvasOverlayCamera.h"

#include <osg/FrameStamp>
#include <osgUtil/CullVisitor>

namespace quv {

CanvasOverlayCamera::CanvasOverlayCamera(osg::NodeCallback* callback, int drawOrder)
    : _callback(callback), _drawOrder(drawOrder)
{
    setCullingActive(false);
}

CanvasOverlayCamera::CanvasOverlayCamera(const CanvasOverlayCamera& other, const osg::CopyOp& copyop)
    : osg::Node(other, copyop), _callback(other._callback), _drawOrder(other._drawOrder)
{
    setCullingActive(false);
}

CanvasOverlayCamera::~CanvasOverlayCamera() = default;

void CanvasOverlayCamera::accept(osg::NodeVisitor& visitor)
{
    osgUtil::CullVisitor* cull = visitor.asCullVisitor();
    if (!cull || !visitor.validNodeMask(*this))
    {
        osg::Node::accept(visitor);
        return;
    }
    osg::ref_ptr<osg::Camera> camera;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const osg::FrameStamp* stamp = visitor.getFrameStamp();
        const int frame = stamp ? static_cast<int>(stamp->getFrameNumber()) : -1;
        if (frame != _frame)
        {
            _traversals = 0;
            _frame = frame;
        }
        // Counted over every visitor: the scene view culls the two stereo eyes
        // with a visitor each, and every pass needs a camera of its own.
        const std::size_t index = _traversals++;
        if (index >= _cameras.size())
        {
            osg::ref_ptr<osg::Camera> made = new osg::Camera;
            made->setCullingActive(false);
            made->setCullCallback(_callback.get());
            made->setRenderOrder(osg::Camera::POST_RENDER, _drawOrder);
            made->setReferenceFrame(osg::Transform::RELATIVE_RF);
            made->setViewMatrix(osg::Matrixd::identity());
            made->setProjectionMatrix(osg::Matrixd::identity());
            made->setClearMask(0);
            made->setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
            made->setName("Canvas");
            _cameras.push_back(made);
        }
        camera = _cameras[index];
    }
    camera->accept(visitor);
}

void CanvasOverlayCamera::setDrawOrder(int order)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _drawOrder = order;
    for (const osg::ref_ptr<osg::Camera>& camera : _cameras)
        camera->setRenderOrder(osg::Camera::POST_RENDER, order);
}

std::size_t CanvasOverlayCamera::getNumCameras() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _cameras.size();
}

osg::Camera* CanvasOverlayCamera::getCamera(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return index < _cameras.size() ? _cameras[index].get() : nullptr;
}

} // namespace quv
