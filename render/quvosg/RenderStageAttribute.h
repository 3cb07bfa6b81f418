#pragma once
// RenderStageAttribute: carries a culled render stage, and the cull visitor
// that filled it, into the draw. It changes no GL state; code that draws
// reads the last applied one (quvosg::getCurrentRenderStage) to learn where
// the draw happens. The built-in uniforms put one into their state set when
// the uniform mode asks for the render-stage record.

#include <osg/StateAttribute>

namespace osgUtil {
class CullVisitor;
class RenderStage;
} // namespace osgUtil

class RenderStageAttribute : public osg::StateAttribute
{
public:
    // Attribute type id, above the library's own.
    static constexpr osg::StateAttribute::Type TYPE = static_cast<osg::StateAttribute::Type>(1001);

    // Both pointers null.
    RenderStageAttribute();
    // A copy starts with both pointers null: they belong to one cull.
    RenderStageAttribute(const RenderStageAttribute& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_StateAttribute(quvosg, RenderStageAttribute, TYPE)

    // Orders by dynamic type, then by cull visitor, then by render stage (pointer values).
    int compare(const osg::StateAttribute& other) const override;
    // Nothing: the attribute only carries its pointers.
    void apply(osg::State&) const override {}

    osgUtil::CullVisitor* cullVisitor = nullptr;  // not owned
    osgUtil::RenderStage* renderStage = nullptr;  // not owned

protected:
    ~RenderStageAttribute() override = default;
};
