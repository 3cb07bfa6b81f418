#pragma once
// The read-only questions the engine asks of a node's scene graph, and the
// graph checks shared by every path that puts one node under another.
//
// The collections are named-node visits: a root (a node's model, or its
// transform), a sub-node name (empty: the whole graph from the root) and the
// operation flags (0x4 go on below a match, 0x40 match and report state-set
// names, 0x80 active children only). A non-empty name that nothing carries
// logs "** WARNING: Could not find subchild with name: '<name>'". A null root
// collects nothing. Main thread only.

#include <osg/Node>

#include <list>
#include <map>
#include <string>

namespace osg {
class Group;
} // namespace osg

struct QuvNodeStats;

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

// Adds to the record what is in reach: every node and drawable as often as
// it is reached (a shared geode counts once per path), every distinct texture
// once with the sizes of its images.
void collectNodeStats(osg::Node* root, const std::string& name, int flags, QuvNodeStats& stats);

// Appends to the list, sorted and each once, the non-empty names (with 0x40
// the state-set names) of the nodes in reach that pass the kind mask: 0x01
// any node, 0x02 groups, 0x04 transforms, 0x08 geodes, 0x20 light sources,
// 0x10 drawables. Kind mask 0 appends nothing.
void collectSubNodeNames(osg::Node* root, const std::string& name, int flags, unsigned kinds,
                         std::list<std::string>& names);

// Appends the descriptions of the nodes and drawables in reach (with 0x40 of
// their state sets), in visit order; each object once.
void collectDescriptionList(osg::Node* root, const std::string& name, int flags,
                            std::list<std::string>& descriptions);

// Appends the same descriptions to the list kept under the name of the object
// that carries them; objects without descriptions add no entry.
void collectDescriptionMap(osg::Node* root, const std::string& name, int flags,
                           std::map<std::string, std::list<std::string>>& descriptions);

// The node id of the last engine node on the path (walking from its end)
// whose id flags share a bit with the mask; -1 when none does.
int findNodeIdInPath(const osg::NodePath& path, int idFlagMask);
