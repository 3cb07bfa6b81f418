#include "scene/StateSetVisitor.h"

#include <osg/Drawable>
#include <osg/Node>

namespace quvosg {

StateSetVisitor::StateSetVisitor(const std::string& name, unsigned options) : NamedNodeVisitor(name, options)
{
}

bool StateSetVisitor::handleNode(osg::Node& node)
{
    osg::StateSet* stateSet = node.getStateSet();
    return stateSet && handleStateSet(*stateSet);
}

bool StateSetVisitor::handleDrawable(osg::Drawable& drawable)
{
    osg::StateSet* stateSet = drawable.getStateSet();
    return stateSet && handleStateSet(*stateSet);
}

void StateSetVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    osg::StateSet* stateSet = drawable.getStateSet();
    if (!stateSet && createStateSets)
        stateSet = drawable.getOrCreateStateSet();
    if (stateSet)
        fallbackStateSet(*stateSet);
}

void StateSetVisitor::fallbackNode(osg::Node& node)
{
    osg::StateSet* stateSet = node.getStateSet();
    if (!stateSet && createStateSets)
        stateSet = node.getOrCreateStateSet();
    if (stateSet)
        fallbackStateSet(*stateSet);
}

bool StateSetVisitor::handleStateSet(osg::StateSet& /*stateSet*/)
{
    return false;
}

void StateSetVisitor::fallbackStateSet(osg::StateSet& /*stateSet*/)
{
}

} // namespace quvosg
