#pragma once
// quvosg::HUDNode: a post-render camera drawn over its window in absolute
// coordinates without fog, lighting or depth test. It costs nothing while
// there is nothing to draw: a HUD whose content has no drawables and no
// nested camera adds no render stage at all, and it clears the depth buffer
// only for depth-tested content. The window overlay derives from it.

#include <osg/Camera>
#include <osg/NodeCallback>
#include <osg/NodeVisitor>

namespace quvosg {

class HUDNode : public osg::Camera
{
public:
    // Absolute, identity view, post-render order 0, clear mask baseClearMask,
    // near/far from bounding volumes, culling mode and near/far mode its own,
    // cull masks inherited from the enclosing camera.
    HUDNode();
    // Copies the camera and baseClearMask; starts without a check callback.
    HUDNode(const HUDNode& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new HUDNode(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new HUDNode(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const HUDNode*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "HUDNode"; }

    // For a cull visitor: skipped while empty; otherwise clears with
    // baseClearMask, plus the depth bit for depth-tested content, and culls as
    // a camera. Other visitors: as a camera.
    void accept(osg::NodeVisitor& visitor) override;

    GLbitfield baseClearMask = 0;                 // what the HUD always clears
    osg::ref_ptr<osg::NodeCallback> checkCallback; // when set, runs the content check in place of the children

protected:
    ~HUDNode() override;
};

} // namespace quvosg

// Looks through a HUD's content (active children only) for drawables, nested
// cameras (not entered) and depth-tested state.
class HUDCheckActiveVisitor : public osg::NodeVisitor
{
public:
    HUDCheckActiveVisitor();

    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;
    void apply(osg::Camera& camera) override;

    bool hasDrawables = false;
    bool hasCamera = false;
    bool usesDepthTest = false;
};
