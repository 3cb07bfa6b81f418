#pragma once
// Node masks that survive hiding. A hidden node has mask 0 and keeps the mask
// it should have in the unsigned user value "quv_node_mask_explicit"; masks
// set while it is hidden go into that value. Masks of engine nodes change
// only through these functions.

namespace osg {
class Node;
} // namespace osg

namespace quvosg {

// Sets the node's mask, or while it is hidden the mask it will get when shown.
void setNodeMask(osg::Node* node, unsigned int mask);

// The node's mask, or while it is hidden the mask kept for it.
unsigned int getNodeMask(const osg::Node* node);

// Hiding keeps the current mask (unless already hidden) and sets mask 0;
// showing restores the kept mask and removes the value (nothing when visible).
void setNodeVisible(osg::Node* node, bool visible);

// True unless the node is hidden.
bool getNodeVisible(const osg::Node* node);

} // namespace quvosg
