#pragma once
// Hints: bit sets asking the engine to prepare a node's geometry and state for
// faster or different rendering.
// Stand-in: the hint visitor is not built yet; hints change nothing.

namespace osg {
class Node;
} // namespace osg

// Applies the hint bits to the root or its sub-nodes of that name; nothing
// at all for hint 0. Any thread, on a graph no other thread uses.
void applyHint(osg::Node* root, const char* name, int flags, int hint);
