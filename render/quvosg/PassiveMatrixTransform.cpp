#include "render/quvosg/PassiveMatrixTransform.h"

#include <osgUtil/CullVisitor>

namespace quvosg {

PassiveMatrixTransform::PassiveMatrixTransform() = default;

PassiveMatrixTransform::PassiveMatrixTransform(const PassiveMatrixTransform& other, const osg::CopyOp& copyop)
    : osg::MatrixTransform(other, copyop), passive(other.passive)
{
}

PassiveMatrixTransform::~PassiveMatrixTransform() = default;

osg::BoundingSphere PassiveMatrixTransform::computeBound() const
{
    passive = getMatrix().isIdentity();
    return osg::MatrixTransform::computeBound();
}

void PassiveMatrixTransform::accept(osg::NodeVisitor& visitor)
{
    // A cull reaches a node before its bound is checked, so the bound (and
    // with it `passive`) is brought up to date first.
    getBound();
    if (!passive || getReferenceFrame() != RELATIVE_RF || !visitor.asCullVisitor())
    {
        osg::MatrixTransform::accept(visitor);
        return;
    }
    if (!visitor.validNodeMask(*this))
        return;
    visitor.pushOntoNodePath(this);
    visitor.apply(static_cast<osg::Group&>(*this));
    visitor.popFromNodePath();
}

} // namespace quvosg
