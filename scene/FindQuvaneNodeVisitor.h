#pragma once
// Testing whether an engine node lies below or above a scene-graph node.

#include "scene/BaseVisitor.h"

// Walks from the start node (included) in its traversal direction until it
// meets a node whose node id record holds the id; does not go on after that.
class FindQuvaneNodeVisitor : public quvosg::BaseVisitor
{
public:
    // The direction: TRAVERSE_ALL_CHILDREN (down) or TRAVERSE_PARENTS (up).
    FindQuvaneNodeVisitor(osg::NodeVisitor::TraversalMode mode, int nodeId);

    void apply(osg::Node& node) override;

    // Whether the id was met.
    bool found() const { return _found; }

private:
    int _nodeId;
    bool _found = false;
};

// Whether the engine node with that id is the root or lies anywhere below it;
// false for a null root.
bool isNodeChild(osg::Node* root, int nodeId);

// Whether the engine node with that id is the root or lies anywhere above it,
// on any parent path; false for a null root.
bool isNodeParent(osg::Node* root, int nodeId);
