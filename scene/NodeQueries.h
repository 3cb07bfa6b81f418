#pragma once
// Graph checks shared by every path that puts one node under another.

namespace osg {
class Group;
class Node;
} // namespace osg

// True when adding the child under the parent would close a loop: the parent,
// or one of its ancestors on any parent path, lies in the child's subgraph
// (the child included). False for a null child or parent.
bool wouldCreateCycle(osg::Node* child, osg::Group* parent);

// Adds the child under the parent unless that would close a loop. True, with
// nothing changed, when the child is the parent itself or already a direct
// child. False, after logging "** ERROR: Recursive subgraph detected, cannot
// add node to parent", when it would close a loop; false for a null child or
// parent. True after adding.
bool addChildWithoutCycle(osg::Node* child, osg::Group* parent);
