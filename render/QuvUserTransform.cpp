#include "render/QuvUserTransform.h"

QuvUserTransform::QuvUserTransform(const QuvUserTransform& other, const osg::CopyOp& copyop)
    : QuvMatrixTransform(other, copyop), _matrix(other._matrix)
{
}

void QuvUserTransform::updateFor(const osg::NodeVisitor* nv) const
{
    // The cull traversal draws what the update left; asking trackers there
    // would read sensors in the middle of drawing.
    if (_observer && !(nv && nv->getVisitorType() == osg::NodeVisitor::CULL_VISITOR))
        _observer->update();
}

bool QuvUserTransform::computeLocalToWorldMatrix(osg::Matrixd& m, osg::NodeVisitor* nv) const
{
    updateFor(nv);
    m.preMult(_matrix);
    return true;
}

bool QuvUserTransform::computeWorldToLocalMatrix(osg::Matrixd& m, osg::NodeVisitor* nv) const
{
    updateFor(nv);
    m.postMult(osg::Matrixd::inverse(_matrix));
    return true;
}

void QuvUserTransform::setMatrix(const osg::Matrixd& m)
{
    if (m == _matrix)
        return;
    _matrix = m;
    dirtyBound();
    if (_observer)
        _observer->matrixChanged();
}

void QuvUserTransform::setMatrixSilently(const osg::Matrixd& m)
{
    if (m == _matrix)
        return;
    _matrix = m;
    dirtyBound();
}
