#pragma once
// Small operations on scene-graph nodes that the loader, picking and the
// viewer share.

#include <osg/Vec3d>
#include <osgUtil/LineSegmentIntersector>

#include <functional>

namespace osg {
class Callback;
class Group;
class Light;
class Node;
class NodeVisitor;
class State;
class StateSet;
} // namespace osg

namespace quvosg {

// Copies name, node mask, culling-active flag, cull, update and event
// callbacks, compute-bound callback, initial bound, state set and user-data
// container (both shared) from one node to another and dirties its bound.
void copyNodeProperties(const osg::Node* from, osg::Node* to);

// Adds to one state set each mode, attribute, texture mode, texture
// attribute, uniform and define of another that it has no entry of its own
// for (attributes and uniforms shared); its own entries stay as they are.
void addMissingStateSetEntries(osg::StateSet& to, const osg::StateSet& from);

// Removes the node from every parent; nothing for a null node.
void removeFromParents(osg::Node* node);

// Removes from the node's cull-callback chain every callback the test
// accepts; the chain is read whole before anything is removed.
void removeCullCallbacks(osg::Node& node, const std::function<bool(osg::Callback&)>& test);

// Empties the new group, moves the old group's children to it in order, and
// puts it in the old group's place under each of the old group's parents.
void replaceGroup(osg::Group* oldGroup, osg::Group* newGroup);

// The state set of a cull traversal's root state graph, made when it has
// none: what is put there applies to everything that cull pass draws, and the
// scene view clears it before every cull. Null for other traversals.
osg::StateSet* cullRootStateSet(osg::NodeVisitor* visitor);

// 0 directional (position w 0), 2 point (spot cutoff 180 or more), 1 spot.
int getLightType(const osg::Light* light);

// True when the hit lies on a face that face culling, with the front-face
// winding in force along the hit's node path and drawable, would hide from a
// ray along `direction`; false while culling is off.
bool isBackFaceHit(const osgUtil::LineSegmentIntersector::Intersection& intersection, const osg::Vec3d& direction);

// Loads identity into the texture matrix of every fixed-function texture
// unit of the current context, leaving the state's active unit and the
// model-view matrix mode as they were. Needs a compatibility context.
void resetTextureMatrices(osg::State& state);

} // namespace quvosg
