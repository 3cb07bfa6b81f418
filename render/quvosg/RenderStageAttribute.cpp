#include "render/quvosg/RenderStageAttribute.h"

#include <functional>

RenderStageAttribute::RenderStageAttribute() = default;

RenderStageAttribute::RenderStageAttribute(const RenderStageAttribute& other, const osg::CopyOp& copyop)
    : osg::StateAttribute(other, copyop)
{
}

int RenderStageAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(RenderStageAttribute, other)
    std::less<const void*> less;
    if (less(cullVisitor, rhs.cullVisitor))
        return -1;
    if (less(rhs.cullVisitor, cullVisitor))
        return 1;
    if (less(renderStage, rhs.renderStage))
        return -1;
    if (less(rhs.renderStage, renderStage))
        return 1;
    return 0;
}
