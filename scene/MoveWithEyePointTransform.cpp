#include "scene/MoveWithEyePointTransform.h"

#include "render/quvosg/MonoView.h"

#include <osgUtil/CullVisitor>

namespace quv {

MoveWithEyePointTransform::MoveWithEyePointTransform()
{
    setReferenceFrame(ABSOLUTE_RF);
}

MoveWithEyePointTransform::MoveWithEyePointTransform(const MoveWithEyePointTransform& other,
                                                     const osg::CopyOp& copyop)
    : osg::Transform(other, copyop)
{
}

MoveWithEyePointTransform::~MoveWithEyePointTransform() = default;

bool MoveWithEyePointTransform::computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const
{
    matrix.makeIdentity();
    auto* cull = visitor && visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR
                     ? dynamic_cast<osgUtil::CullVisitor*>(visitor)
                     : nullptr;
    if (!cull)
        return true;
    if (const osg::Matrixd* view = quvosg::getInitialViewMatrix(cull))
    {
        matrix = *view;
        matrix.setTrans(0.0, 0.0, 0.0);
    }
    return true;
}

bool MoveWithEyePointTransform::computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor*) const
{
    matrix.makeIdentity();
    return true;
}

} // namespace quv
