#pragma once
// quvosg::UniqueNamedNodeVisitor: a named-node visitor that handles a node
// shared by several parents once per visit. Nodes reached again along another
// path are skipped with their subtrees, drawables included.

#include "scene/NamedNodeVisitor.h"

#include <set>

namespace quvosg {

class UniqueNamedNodeVisitor : public NamedNodeVisitor
{
public:
    UniqueNamedNodeVisitor(const std::string& name, unsigned options);

    using NamedNodeVisitor::apply;
    // The named-node logic for a node met for the first time; nothing otherwise.
    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;

private:
    std::set<const osg::Node*> _visited;
};

} // namespace quvosg
