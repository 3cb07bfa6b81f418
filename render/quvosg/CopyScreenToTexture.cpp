#include "render/quvosg/CopyScreenToTexture.h"

#include "render/quvosg/RenderStage.h"

#include <osg/FrameBufferObject>
#include <osg/GLExtensions>
#include <osg/State>
#include <osg/Texture2D>
#include <osg/Viewport>

namespace quvosg {

namespace {

struct Rectangle
{
    int x, y, width, height;
};

// Resolves the rectangle out of the multisampled buffer, copies it from the
// resolve buffer, and leaves the multisampled buffer bound for drawing again.
void copyResolved(osg::State& state, osg::Texture2D& texture, const Rectangle& area,
                  const osg::FrameBufferObject& multisampled, const osg::FrameBufferObject& resolve)
{
    const unsigned int contextID = state.getContextID();
    osg::GLExtensions* extensions = osg::GLExtensions::Get(contextID, true);
    extensions->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, multisampled.getHandle(contextID));
    extensions->glBindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, resolve.getHandle(contextID));
    if (extensions->glBlitFramebuffer)
    {
        const GLbitfield mask =
            texture.getSourceFormat() == GL_DEPTH_COMPONENT ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        // The same rectangle the copy reads: a stage whose viewport does not
        // start at the origin would otherwise be copied unresolved.
        const int right = area.x + area.width, top = area.y + area.height;
        extensions->glBlitFramebuffer(area.x, area.y, right, top, area.x, area.y, right, top, mask, GL_NEAREST);
    }
    extensions->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, resolve.getHandle(contextID));
    texture.copyTexImage2D(state, area.x, area.y, area.width, area.height);
    extensions->glBindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, multisampled.getHandle(contextID));
}

} // namespace

void copyScreenToTexture(osg::State& state, osg::Texture2D* texture)
{
    auto* viewport = dynamic_cast<const osg::Viewport*>(state.getLastAppliedAttribute(osg::StateAttribute::VIEWPORT));
    if (!viewport || !texture)
        return;
    osgUtil::RenderStage* stage = getFrameBufferRenderStage(state);
    if (stage && stage->getViewport())
        viewport = stage->getViewport();
    const Rectangle area{static_cast<int>(viewport->x()), static_cast<int>(viewport->y()),
                         static_cast<int>(viewport->width()), static_cast<int>(viewport->height())};
    const osg::FrameBufferObject* multisampled = stage ? stage->getFrameBufferObject() : nullptr;
    const osg::FrameBufferObject* resolve = stage ? stage->getMultisampleResolveFramebufferObject() : nullptr;
    if (multisampled && resolve)
        copyResolved(state, *texture, area, *multisampled, *resolve);
    else
        texture->copyTexImage2D(state, area.x, area.y, area.width, area.height);
}

} // namespace quvosg
