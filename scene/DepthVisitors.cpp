#include "scene/DepthVisitors.h"

#include <osg/Depth>
#include <osg/Drawable>
#include <osg/StateSet>

DepthVisitor::DepthVisitor(const std::string& name, unsigned options) : NamedNodeVisitor(name, options) {}

bool DepthVisitor::changeExisting(osg::StateSet* stateSet) const
{
    auto* depth = stateSet ? dynamic_cast<osg::Depth*>(stateSet->getAttribute(osg::StateAttribute::DEPTH)) : nullptr;
    if (depth)
        change(*depth);
    return depth != nullptr;
}

void DepthVisitor::changeOrCreate(osg::StateSet& stateSet) const
{
    auto* depth = dynamic_cast<osg::Depth*>(stateSet.getAttribute(osg::StateAttribute::DEPTH));
    if (!depth)
    {
        depth = new osg::Depth(osg::Depth::LESS, 0.0, 1.0, true);
        stateSet.setAttribute(depth, overrideValue | osg::StateAttribute::ON);
    }
    change(*depth);
}

bool DepthVisitor::handleNode(osg::Node& node)
{
    return changeExisting(node.getStateSet());
}

bool DepthVisitor::handleDrawable(osg::Drawable& drawable)
{
    return changeExisting(drawable.getStateSet());
}

void DepthVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    changeOrCreate(*drawable.getOrCreateStateSet());
}

void DepthVisitor::fallbackNode(osg::Node& node)
{
    changeOrCreate(*node.getOrCreateStateSet());
}

SetDepthFuncVisitor::SetDepthFuncVisitor(const std::string& name, unsigned options, int f)
    : DepthVisitor(name, options), function(f)
{
}

void SetDepthFuncVisitor::change(osg::Depth& depth) const
{
    depth.setFunction(static_cast<osg::Depth::Function>(function));
}

SetDepthRangeVisitor::SetDepthRangeVisitor(const std::string& name, unsigned options, float n, float f)
    : DepthVisitor(name, options), nearValue(n), farValue(f)
{
}

void SetDepthRangeVisitor::change(osg::Depth& depth) const
{
    depth.setRange(nearValue, farValue);
}

SetDepthWriteVisitor::SetDepthWriteVisitor(const std::string& name, unsigned options, bool w)
    : DepthVisitor(name, options), write(w)
{
}

void SetDepthWriteVisitor::change(osg::Depth& depth) const
{
    depth.setWriteMask(write);
}
