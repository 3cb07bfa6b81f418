#pragma once
// Flattened render bins for the GUI: bins requested anywhere inside a marked
// subgraph sort directly under the subgraph's own bin, ordered by bin number
// among themselves, instead of nesting inside each other.
//   quvosg::RenderBinRootCallback      on the subgraph's root (a GUI canvas);
//   quvosg::RenderBinRootChildCallback on elements that ask for a bin of their own.

#include <osg/NodeCallback>

namespace quvosg {

// Name the root's bin carries while its subgraph is culled.
extern const char* const kVirtualRootBinName;

class RenderBinRootCallback : public osg::NodeCallback
{
public:
    RenderBinRootCallback() = default;

    // For a cull visitor: names the current bin "QuvaneVirtualRootBin" while
    // the subgraph is culled, then gives it an empty name. Other visitors traverse.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

protected:
    ~RenderBinRootCallback() override = default;
};

class RenderBinRootChildCallback : public osg::NodeCallback
{
public:
    RenderBinRootChildCallback() = default;

    // For a cull visitor, when the node's state set asks for a named bin, no
    // enclosing state set overrides bin details and the current bin is not
    // the virtual root itself: the subgraph is culled into the sub-bin of the
    // nearest enclosing virtual root with the state set's number and name.
    // The current bin comes back afterwards. Other visitors traverse.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

protected:
    ~RenderBinRootChildCallback() override = default;
};

} // namespace quvosg
