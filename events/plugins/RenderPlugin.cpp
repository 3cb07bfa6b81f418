#include "events/plugins/RenderPlugin.h"

#include "events/plugins/QuvPlugin.h"

#include <osg/GL>
#include <osg/StateSet>

RenderPlugin::RenderPlugin(QuvPlugin* plugin) : _plugin(plugin)
{
    setUseDisplayList(false);
    setStateSet(new osg::StateSet);
}

RenderPlugin::RenderPlugin(const RenderPlugin& other, const osg::CopyOp& copyop)
    : osg::Drawable(other, copyop), _plugin(other._plugin)
{
}

osg::BoundingBox RenderPlugin::computeBoundingBox() const
{
    return osg::BoundingBox(-1000.0f, -1000.0f, -1000.0f, 1000.0f, 1000.0f, 1000.0f);
}

void RenderPlugin::drawImplementation(osg::RenderInfo&) const
{
    if (!_plugin)
        return;
    // The engine's context is a compatibility context: the attribute stack exists.
    glPushAttrib(0x000FFFFF);
    glDisable(GL_LIGHTING);
    _plugin->update();
    glPopAttrib();
}
