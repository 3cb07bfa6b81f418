#pragma once
// quv::CanvasOverlayCamera: draws a world-overlay canvas after the scene. Each
// cull traversal that passes it within one frame (stereo eyes, several
// windows) gets a post-render camera of its own, and the cameras are reused
// from frame to frame. Culling is off for it. The traversal count and the
// camera array are guarded by a mutex, as the viewer may cull in parallel.

#include <osg/Camera>
#include <osg/Node>
#include <osg/NodeCallback>

#include <mutex>
#include <vector>

namespace quv {

class CanvasOverlayCamera : public osg::Node
{
public:
    // callback: sends a visitor through the canvas's content.
    CanvasOverlayCamera(osg::NodeCallback* callback, int drawOrder);
    CanvasOverlayCamera(const CanvasOverlayCamera& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new CanvasOverlayCamera(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new CanvasOverlayCamera(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const CanvasOverlayCamera*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "CanvasOverlayCamera"; }

    // A cull visitor is sent through the camera of its turn in this frame;
    // other visitors see a plain node.
    void accept(osg::NodeVisitor& visitor) override;

    // The post-render order of every camera.
    void setDrawOrder(int order);
    int getDrawOrder() const { return _drawOrder; }
    // The cameras made so far.
    std::size_t getNumCameras() const;
    osg::Camera* getCamera(std::size_t index) const;

protected:
    ~CanvasOverlayCamera() override;

private:
    CanvasOverlayCamera() = default;

    osg::ref_ptr<osg::NodeCallback> _callback;
    int _drawOrder = 0;
    int _frame = -1;
    mutable std::mutex _mutex;
    std::size_t _traversals = 0;
    std::vector<osg::ref_ptr<osg::Camera>> _cameras;
};

} // namespace quv
