#include "scene/NamedNodeVisitor.h"

#include <osg/Drawable>
#include <osg/Geode>
#include <osg/Notify>
#include <osg/StateAttribute>

namespace quvosg {

NamedNodeVisitor::NamedNodeVisitor(const std::string& name, unsigned options)
    : osg::NodeVisitor((options & ACTIVE_CHILDREN) ? TRAVERSE_ACTIVE_CHILDREN : TRAVERSE_ALL_CHILDREN),
      insideMatch(name.empty()), descendBelowMatch((options & DESCEND) != 0),
      matchStateSetNames((options & MATCH_STATE_SETS) != 0),
      overrideValue((options & OVERRIDE) ? osg::StateAttribute::OVERRIDE : 0), _name(name)
{
    setNodeMaskOverride(0xFFFFFFFFu);
}

bool NamedNodeVisitor::matchNode(osg::Node& node)
{
    if (insideMatch)
        return false;
    if (matchStateSetNames)
    {
        const osg::StateSet* stateSet = node.getStateSet();
        if (stateSet && stateSet->getName() == _name)
        {
            found = true;
            if (!handleNode(node))
                fallbackNode(node);
        }
        return false;
    }
    if (node.getName() != _name)
        return false;
    insideMatch = true;
    found = true;
    return true;
}

void NamedNodeVisitor::endMatch(osg::Node& node)
{
    if (handledCount == 0)
        fallbackNode(node);
    insideMatch = false;
    handledCount = 0;
}

void NamedNodeVisitor::apply(osg::Node& node)
{
    const bool starts = matchNode(node);
    if (insideMatch && handleNode(node))
        ++handledCount;
    if (!starts || descendBelowMatch)
        traverse(node);
    if (starts)
        endMatch(node);
}

void NamedNodeVisitor::apply(osg::Geode& geode)
{
    const bool starts = matchNode(geode);
    if (insideMatch && handleNode(geode))
        ++handledCount;
    if (!starts || descendBelowMatch)
    {
        // The count is read again each time: an operation may change the geode.
        for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
            if (osg::Drawable* drawable = geode.getDrawable(i))
                visitDrawable(*drawable);
        traverse(geode);
    }
    if (starts)
        endMatch(geode);
}

void NamedNodeVisitor::visitDrawable(osg::Drawable& drawable)
{
    if (insideMatch)
    {
        if (handleDrawable(drawable))
            ++handledCount;
        return;
    }
    const osg::StateSet* stateSet = drawable.getStateSet();
    const bool named = matchStateSetNames ? (stateSet && stateSet->getName() == _name)
                                          : drawable.getName() == _name;
    if (!named)
        return;
    found = true;
    if (!handleDrawable(drawable))
        fallbackDrawable(drawable);
}

void NamedNodeVisitor::apply(osg::Drawable& /*drawable*/)
{
}

bool NamedNodeVisitor::handleNode(osg::Node& /*node*/)
{
    return false;
}

bool NamedNodeVisitor::handleDrawable(osg::Drawable& /*drawable*/)
{
    return false;
}

void NamedNodeVisitor::fallbackDrawable(osg::Drawable& /*drawable*/)
{
}

void NamedNodeVisitor::fallbackNode(osg::Node& /*node*/)
{
}

void NamedNodeVisitor::visit(osg::Node& root)
{
    if (insideMatch && !descendBelowMatch)
    {
        if (handleNode(root))
            ++handledCount;
    }
    else
        root.accept(*this);
    if (_name.empty() && handledCount == 0)
        fallbackNode(root);
    warnWhenNotFound();
}

void NamedNodeVisitor::warnWhenNotFound() const
{
    if (!_name.empty() && !found)
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild with name: '" << _name << "'"
                               << std::endl;
}

} // namespace quvosg
