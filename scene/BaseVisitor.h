#pragma once
// quvosg::BaseVisitor: the plain base of the engine's visitors that do not
// search by name. It visits hidden nodes too (node-mask override all ones).
//
// OpenSceneGraph 3.6 makes drawables children of their geode, and a visitor's
// apply(osg::Drawable&) falls through to apply(osg::Node&). The engine's
// visitors handle drawables only through their geode, so apply(osg::Drawable&)
// does nothing here: a drawable is never taken for a node.

#include <osg/Group>
#include <osg/NodeVisitor>

#include <vector>

namespace quvosg {

class BaseVisitor : public osg::NodeVisitor
{
public:
    // A visitor with the traversal mode (all children, active children,
    // parents or none) that ignores node masks.
    explicit BaseVisitor(osg::NodeVisitor::TraversalMode mode);

    using osg::NodeVisitor::apply;
    // Drawables are not visited as nodes.
    void apply(osg::Drawable& drawable) override;
};

// What an upward walk does after a node: go on to its parents, leave them
// out, or end the walk.
enum class Walk
{
    Ascend,
    Skip,
    Stop
};

// Visits the start node and its ancestors depth first, parents in their
// order, as a parents traversal does, but without a node path: a parents
// traversal inserts each node at the front of its path, which makes a walk up
// a deep chain quadratic. A node reached along several paths is visited once
// per path, unless visit skips it.
template <class Visit>
void walkUpwards(osg::Node& start, Visit&& visit)
{
    std::vector<osg::Node*> pending{&start};
    while (!pending.empty())
    {
        osg::Node* node = pending.back();
        pending.pop_back();
        const Walk next = visit(*node);
        if (next == Walk::Stop)
            return;
        if (next == Walk::Skip)
            continue;
        const osg::Node::ParentList& parents = node->getParents();
        for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent)
            pending.push_back(*parent);
    }
}

} // namespace quvosg
