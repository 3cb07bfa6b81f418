#include "scene/GrabFrame.h"

#include "render/quvosg/CopyScreenToTexture.h"

namespace quv {

GrabFrame::GrabFrame(osg::Texture2D* target) : texture(target) {}

GrabFrame::GrabFrame(const GrabFrame& other, const osg::CopyOp& copyop)
    : osg::StateAttribute(other, copyop), texture(other.texture)
{
}

int GrabFrame::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(GrabFrame, other)
    COMPARE_StateAttribute_Parameter(texture.get())
    return 0;
}

void GrabFrame::apply(osg::State& state) const
{
    if (texture)
        quvosg::copyScreenToTexture(state, texture.get());
}

} // namespace quv
