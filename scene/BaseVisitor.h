#pragma once
// quvosg::BaseVisitor: the plain base of the engine's visitors that do not
// search by name. It visits hidden nodes too (node-mask override all ones).
//
// OpenSceneGraph 3.6 makes drawables children of their geode, and a visitor's
// apply(osg::Drawable&) falls through to apply(osg::Node&). The engine's
// visitors handle drawables only through their geode, so apply(osg::Drawable&)
// does nothing here: a drawable is never taken for a node.

#include <osg/NodeVisitor>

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

} // namespace quvosg
