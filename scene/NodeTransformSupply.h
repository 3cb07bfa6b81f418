#pragma once
// The transforms of new scene nodes, made in batches.
//
// A cull reads each node's transform and the transform's child list. Made one
// at a time, a node's transform and child list lie between the node's other
// records (the node object, its private data, node data, observer and resource
// entries), which a cull never reads, so a world of many nodes spreads what a
// frame reads over twice the memory pages it needs. Made in a batch, the
// transforms and their child lists lie side by side, in the order the nodes
// are made.

class QuvTransform;

namespace quv {

// A new transform as `new QuvTransform` makes it, with room for one child.
// Nobody holds a reference to it yet. Any thread.
QuvTransform* newNodeTransform();

} // namespace quv
