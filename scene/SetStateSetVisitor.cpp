#include "scene/SetStateSetVisitor.h"

#include <osg/Drawable>

SetStateSetVisitor::SetStateSetVisitor(const std::string& name, unsigned options, osg::StateSet* newStateSet)
    : NamedNodeVisitor(name, options), stateSet(newStateSet)
{
}

bool SetStateSetVisitor::handleNode(osg::Node& node)
{
    node.setStateSet(nullptr);
    return false;
}

bool SetStateSetVisitor::handleDrawable(osg::Drawable& drawable)
{
    drawable.setStateSet(nullptr);
    return false;
}

void SetStateSetVisitor::fallbackNode(osg::Node& node)
{
    node.setStateSet(stateSet.get());
}

void SetStateSetVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    drawable.setStateSet(stateSet.get());
}
