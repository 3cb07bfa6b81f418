#include "scene/TextDrawCallback.h"

#include <osg/Depth>
#include <osg/State>
#include <osgText/Text>

void TextDrawCallback::drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const
{
    const auto* text = dynamic_cast<const osgText::Text*>(drawable);
    osg::State* state = renderInfo.getState();
    if (text && state && text->getEnableDepthWrites() && state->getLastAppliedModeValue(GL_DEPTH_TEST))
    {
        const auto* depth =
            dynamic_cast<const osg::Depth*>(state->getLastAppliedAttribute(osg::StateAttribute::DEPTH));
        if (depth && !depth->getWriteMask())
        {
            auto* writable = const_cast<osgText::Text*>(text);
            writable->setEnableDepthWrites(false);
            drawable->drawImplementation(renderInfo);
            writable->setEnableDepthWrites(true);
            return;
        }
    }
    drawable->drawImplementation(renderInfo);
}
