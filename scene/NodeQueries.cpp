#include "scene/NodeQueries.h"

#include "scene/BaseVisitor.h"

#include <osg/Group>
#include <osg/Notify>

#include <set>

namespace {

// Walking up: collects the start node and every ancestor on all parent paths.
class GetParentNodeSet : public quvosg::BaseVisitor
{
public:
    GetParentNodeSet() : quvosg::BaseVisitor(TRAVERSE_PARENTS) {}

    void apply(osg::Node& node) override
    {
        // A diamond above the start would otherwise be walked once per path.
        if (!nodes.insert(&node).second)
            return;
        traverse(node);
    }

    std::set<osg::Node*> nodes;
};

// Walking down: sets found at the first node that is in the set.
class CheckRecursiveGraph : public quvosg::BaseVisitor
{
public:
    explicit CheckRecursiveGraph(const std::set<osg::Node*>& nodes)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _nodes(nodes)
    {
    }

    void apply(osg::Node& node) override
    {
        if (found)
            return;
        if (_nodes.count(&node))
        {
            found = true;
            return;
        }
        traverse(node);
    }

    bool found = false;

private:
    const std::set<osg::Node*>& _nodes;
};

} // namespace

bool wouldCreateCycle(osg::Node* child, osg::Group* parent)
{
    if (!child || !parent)
        return false;
    GetParentNodeSet ancestors;
    parent->accept(ancestors);
    CheckRecursiveGraph check(ancestors.nodes);
    child->accept(check);
    return check.found;
}

bool addChildWithoutCycle(osg::Node* child, osg::Group* parent)
{
    if (!child || !parent)
        return false;
    if (child == parent || parent->containsNode(child))
        return true;
    if (wouldCreateCycle(child, parent))
    {
        osg::notify(osg::FATAL) << "** ERROR: Recursive subgraph detected, cannot add node to parent"
                                << std::endl;
        return false;
    }
    parent->addChild(child);
    return true;
}
