#include "scene/TexQuadVisitors.h"

#include "gui/Quad.h"

#include <osg/Geode>
#include <osg/StateSet>

SetTexQuadDisplayModeVisitor::SetTexQuadDisplayModeVisitor(const std::string& name, unsigned options, int mode)
    : NamedNodeVisitor(name, options), displayMode(mode)
{
}

bool SetTexQuadDisplayModeVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (auto* quad = dynamic_cast<quvshape::Quad*>(&drawable))
        quad->setDisplayMode(displayMode);
    return true;
}

GetTexQuadDisplayModeVisitor::GetTexQuadDisplayModeVisitor(const std::string& name, unsigned options)
    : NamedNodeVisitor(name, options)
{
}

bool GetTexQuadDisplayModeVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (auto* quad = dynamic_cast<quvshape::Quad*>(&drawable))
        result = quad->getDisplayMode();
    return true;
}

namespace {

void refreshQuad(osg::Drawable* drawable)
{
    if (auto* quad = dynamic_cast<quvshape::Quad*>(drawable))
        quad->updateTextureInfo();
}

} // namespace

DirtyTextureQuadVisitor::DirtyTextureQuadVisitor() : BaseVisitor(TRAVERSE_ALL_CHILDREN) {}

void DirtyTextureQuadVisitor::apply(osg::Geode& geode)
{
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
        refreshQuad(geode.getDrawable(i));
    traverse(geode);
}

void dirtyTextureQuads(osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    DirtyTextureQuadVisitor visitor;
    for (osg::Node* parent : stateSet->getParents())
    {
        if (osg::Drawable* drawable = parent->asDrawable())
            refreshQuad(drawable);
        else
            parent->accept(visitor);
    }
}
