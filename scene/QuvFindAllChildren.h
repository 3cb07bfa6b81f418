#pragma once
// QuvFindAllChildren: collects the ids of every engine node under a start
// node, children before their parents (post-order), the start node's own id
// last when it has one. Each id appears once; scene roots are neither entered
// nor collected, so a node never reaches into a scene hung below it.

#include "scene/BaseVisitor.h"

#include <list>
#include <set>

class QuvFindAllChildren : public quvosg::BaseVisitor
{
public:
    // Appends to the caller's list.
    explicit QuvFindAllChildren(std::list<int>& ids);

    void apply(osg::Node& node) override;

private:
    std::list<int>& _ids;
    std::set<int> _seen;
};
