#pragma once
// quv::MoveWithEyePointTransform: keeps its subgraph at the eye point with the
// world's orientation (sky boxes and other backgrounds of 3ds Max exports).
// In the cull traversal its matrix is the view rotation of the current render
// stage without translation, in absolute reference frame; for every other
// traversal (bounds, intersections) it places the subgraph at the origin.

#include <osg/Transform>

namespace quv {

class MoveWithEyePointTransform : public osg::Transform
{
public:
    // Reference frame ABSOLUTE_RF.
    MoveWithEyePointTransform();
    MoveWithEyePointTransform(const MoveWithEyePointTransform& other, const osg::CopyOp& copyop);

    META_Node(quv, MoveWithEyePointTransform)

    // Cull visitor: the initial view matrix of its render stage with the
    // translation cleared (identity when the stage has none); otherwise
    // identity. The incoming matrix is ignored. True.
    bool computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override;
    // Identity; true.
    bool computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override;

protected:
    ~MoveWithEyePointTransform() override;
};

} // namespace quv
