#pragma once
// Copying a subgraph without the engine records of the objects it was copied
// from.

#include "scene/BaseVisitor.h"

#include <osg/CopyOp>

// Over a fresh copy: with DEEP_COPY_NODES every node loses a QuvObjectData
// user data, with DEEP_COPY_DRAWABLES every drawable of a geode does, so the
// copy never answers for the engine objects of its source. Objects the copy
// shares with its source keep their records.
class PostCopyVisitor : public quvosg::BaseVisitor
{
public:
    // The copy operation the copy was made with (referenced, not copied).
    explicit PostCopyVisitor(const osg::CopyOp& copyop);

    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;

private:
    const osg::CopyOp& _copyop;
};

// Clones the node with the copy operation and strips the engine records from
// the copy. Returns the copy without a reference held (its count is 0), or
// null for a null node or when cloning gives no node.
osg::Node* cloneSceneGraph(const osg::Node* node, const osg::CopyOp& copyop);
