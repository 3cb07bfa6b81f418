#pragma once
// quv::HudBoxTransform: a window's overlay, a HUD camera that is also a layout
// box. The window sets its projection and box offset to the eye viewport in
// pixels, so overlay children laid out against a box follow the overlay's size.
//
// Unlike quvosg::HUDNode it is culled as an ordinary camera, even when empty,
// and its clear mask is never adjusted.

#include "render/quvosg/HUDNode.h"
#include "scene/QuvBoxTransform.h"

namespace quv {

class HudBoxTransform : public quvosg::HUDNode, public QuvBoxTransform
{
public:
    HudBoxTransform() = default;
    // Copies both bases with the copy operation.
    HudBoxTransform(const HudBoxTransform& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : quvosg::HUDNode(other, copyop), QuvBoxTransform(other)
    {
    }

    osg::Object* cloneType() const override { return new HudBoxTransform(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new HudBoxTransform(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const HudBoxTransform*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "HudBoxTransform"; }

    // The plain camera accept: applied as a camera when the mask passes.
    void accept(osg::NodeVisitor& visitor) override;
    // Hands the new box state to the boxes of the overlay's subgraph.
    void setBoxRect(const BoxState& state) override;

protected:
    ~HudBoxTransform() override = default;
};

} // namespace quv
