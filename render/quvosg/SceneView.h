#pragma once
// quvosg::SceneView: the scene view each window culls and draws through. It is
// the library's scene view with three changes: every stage it culls is a
// quvosg::RenderStage, stages are named after the scene view (name + ".Left"
// and ".Right" for the stereo eyes), and while it draws, its stage is on the
// stage stack of its graphics context. Occluders are collected by an
// AutoClipCollectOccludersVisitor. Each scene view has display settings of
// its own, so stereo is set per window.

#include <osgUtil/SceneView>

namespace quvosg {

class SceneView : public osgUtil::SceneView
{
public:
    // Own display settings with default values, library defaults without
    // lights or options, the occluder visitor and a quvosg::RenderStage given
    // to both the scene view and its cull visitor.
    SceneView();
    // Copies the scene view as the library does.
    SceneView(const SceneView& other, const osg::CopyOp& copyop = osg::CopyOp());

    osg::Object* cloneType() const override { return new SceneView(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new SceneView(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const SceneView*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "SceneView"; }

    // Pushes the scene view's stage on its context's stage stack (giving the
    // stage the scene view's name and viewport when it has none), forgets the
    // arrays the context last bound, draws as the library does, then pops it.
    void draw() override;

protected:
    ~SceneView() override;

    // Names an unnamed stage, then culls as the library does; returns the
    // library's answer (whether near/far planes were computed).
    bool cullStage(const osg::Matrixd& projection, const osg::Matrixd& modelview, osgUtil::CullVisitor* cullVisitor,
                   osgUtil::StateGraph* stateGraph, osgUtil::RenderStage* renderStage,
                   osg::Viewport* viewport) override;

private:
    void nameStage(osgUtil::RenderStage& stage);
    // Disables the context's vertex arrays so that the next draw binds each anew.
    void forgetBoundArrays();
};

} // namespace quvosg
