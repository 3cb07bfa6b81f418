#pragma once
// quvosg::DisableComputeNearFarCallback: a cull callback under which a
// subgraph computes near/far planes of its own, clamped into the projection
// its drawables keep, without widening those of the enclosing view. A node
// pseudo mode and the automatic clipping install it.

#include <osg/NodeCallback>

namespace quvosg {

class DisableComputeNearFarCallback : public osg::NodeCallback
{
public:
    DisableComputeNearFarCallback() = default;

    // For a cull visitor: the subgraph is culled with fresh near/far values
    // and candidates and a copy of the projection, which the visitor clamps
    // when it pops it; the enclosing values and candidates come back after.
    // Other visitors just traverse.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

protected:
    ~DisableComputeNearFarCallback() override = default;
};

} // namespace quvosg
