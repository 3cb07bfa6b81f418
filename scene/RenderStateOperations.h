#pragma once
// Render-state operations on a node or its named sub-nodes: OpenGL modes set
// on the state sets in reach.
// Stand-in: only the empty name is served (the start node's own state set); sub-node names, texture modes and the operation flags are not built yet.

namespace osg {
class Node;
} // namespace osg

// Sets the OpenGL mode ON (value true) or OFF on the start node's state set,
// made when missing; nothing for a null node or a non-empty name.
void setNodeGLMode(osg::Node* root, const char* name, int flags, int mode, bool value, int unit);
