#include "scene/UniqueNamedNodeVisitor.h"

#include <osg/Geode>

namespace quvosg {

UniqueNamedNodeVisitor::UniqueNamedNodeVisitor(const std::string& name, unsigned options)
    : NamedNodeVisitor(name, options)
{
}

void UniqueNamedNodeVisitor::apply(osg::Node& node)
{
    if (_visited.insert(&node).second)
        NamedNodeVisitor::apply(node);
}

void UniqueNamedNodeVisitor::apply(osg::Geode& geode)
{
    if (_visited.insert(&geode).second)
        NamedNodeVisitor::apply(geode);
}

} // namespace quvosg
