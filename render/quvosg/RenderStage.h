#pragma once
// quvosg::RenderStage: the render stage of every stage culled through a
// quvosg::SceneView (the root stage, the stereo eye stages cloned from it and
// the stage of each nested camera, made by `cloneType`). While it draws it
// sits on the stage stack of its graphics context, so that drawing code can
// ask where it draws. The free functions read that stack.
//
// The stack table is process-wide, indexed by graphics-context id, and used
// only by the render thread: it is not locked.

#include <osgUtil/RenderStage>

#include <vector>

namespace osg {
class State;
} // namespace osg

namespace quvosg {

class Camera;

// While a quvosg::Camera is accepted by a cull visitor: the stage that was
// current when the camera was reached, and the camera.
struct NestedCameraRecord
{
    osgUtil::RenderStage* parentStage = nullptr;
    Camera* camera = nullptr;
};

class RenderStage : public osgUtil::RenderStage
{
public:
    // An empty stage with no nested cameras.
    RenderStage();
    // Copies the stage; the copy starts with no nested cameras.
    RenderStage(const RenderStage& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new RenderStage(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new RenderStage(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const RenderStage*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "RenderStage"; }

    // Draws as the library does, with this stage on top of its context's
    // stage stack meanwhile (pushed only when it is not on top already).
    void draw(osg::RenderInfo& renderInfo, osgUtil::RenderLeaf*& previous) override;

    // Records of the cameras being accepted during a cull, innermost last;
    // they point to records on the accepting call's stack.
    std::vector<NestedCameraRecord*> nestedCameras;

protected:
    ~RenderStage() override;
};

// The stack of stages being drawn in that graphics context, innermost last
// (made on demand; the table grows to the id asked for).
std::vector<osgUtil::RenderStage*>& getRenderStageStack(unsigned int contextID);

// The stage being drawn: the top of the state's context stack; when that is
// empty, the stage of the last applied RenderStageAttribute; else null.
osgUtil::RenderStage* getCurrentRenderStage(osg::State& state);

// The innermost stage on the state's context stack that renders into a
// frame-buffer object; null when none does.
osgUtil::RenderStage* getFrameBufferRenderStage(osg::State& state);

} // namespace quvosg
