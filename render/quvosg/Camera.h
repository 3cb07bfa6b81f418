#pragma once
// quvosg::Camera: the render-to-texture camera of render nodes. Over the
// library's camera it
//   - applies the built-in uniforms (CameraUniforms.h) for its own stage with
//     its uniform mode;
//   - inherits the enclosing view: a relative camera's stage gets the parent
//     stage's initial view matrix combined with its own view matrix, and the
//     lights of the enclosing view;
//   - places its stage's viewport relative to the root stage's viewport, and
//     with auto aspect fits the projection's horizontal extent to it;
//   - draws the cameras nested after it into its own target, placed relative
//     to its viewport (NestedCameraPassDrawCallback).
// Its stage, draw callback and uniform state set are cached per cull visitor
// by the library's rendering cache.

#include <osg/Camera>
#include <osgUtil/RenderBin>

namespace osgUtil {
class CullVisitor;
class RenderStage;
} // namespace osgUtil

namespace quvosg {

class Camera : public osg::Camera
{
public:
    // No auto aspect, uniform mode 0.
    Camera();
    // Copies the camera with its auto-aspect flag and uniform mode.
    Camera(const Camera& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new Camera(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new Camera(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const Camera*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "Camera"; }

    // For a cull visitor of a quvosg::SceneView, records this camera and the
    // current stage for the time of the library's accept.
    void accept(osg::NodeVisitor& visitor) override;
    // While culled into its own stage: view inheritance, viewport, auto
    // aspect, mono view and built-in uniforms around the children's cull.
    // Otherwise a group's traversal.
    void traverse(osg::NodeVisitor& visitor) override;

    // Fits the projection's horizontal extent to the stage viewport on each cull.
    void setAutoAspectRatio(bool on) { autoAspectRatio = on; }
    // Whether auto aspect is on.
    bool getAutoAspectRatio() const { return autoAspectRatio; }

    // Changes the uniform-mode bits; a new value drops the cached stages, so
    // uniforms of the old mode disappear with them. An equal value does nothing.
    void setUniformMode(int mode);
    // The uniform-mode bits.
    int getUniformMode() const { return uniformMode; }

protected:
    ~Camera() override;

private:
    void inheritView(osgUtil::CullVisitor& cullVisitor, osgUtil::RenderStage& stage);
    void fitAspectRatio(osgUtil::CullVisitor& cullVisitor, const osg::Viewport& viewport);
    void applyMonoView(osg::StateSet* stateSet, osgUtil::RenderStage& stage);

    bool autoAspectRatio = false;
    int uniformMode = 0;
};

} // namespace quvosg

// The draw callback of each stage a quvosg::Camera owns: draws the stage, then
// at once the stages of the cameras nested after it, into the same target and
// placed relative to this stage's viewport (the library then skips them, as a
// stage draws once per frame). Its state set receives the camera's uniforms.
class NestedCameraPassDrawCallback : public osgUtil::RenderBin::DrawCallback
{
public:
    NestedCameraPassDrawCallback();

    void drawImplementation(osgUtil::RenderBin* bin, osg::RenderInfo& renderInfo,
                            osgUtil::RenderLeaf*& previous) override;

    osg::ref_ptr<osg::Viewport> viewport;  // the stage's viewport, owned here
    osg::ref_ptr<osg::StateSet> stateSet;  // holds `viewport`; the camera's uniforms go here

protected:
    ~NestedCameraPassDrawCallback() override;
};
