#pragma once
// The engine's pseudo modes on a node or its named sub-nodes: negative mode
// codes standing for a state attribute, a node-mask bit or a visitor.
// Stand-in: of the pseudo modes only -31 (automatic near/far clipping) is built yet; other codes do nothing.

namespace osg {
class Node;
} // namespace osg

// Applies the pseudo mode over the root or its sub-nodes of that name (empty:
// the whole graph) with the operation flags. -31: on removes the callbacks
// that keep subgraphs out of the near/far computation, off puts one on each
// match root.
void setNodeSpecialMode(osg::Node* root, const char* name, int flags, int mode, bool value, int unit);
