#include "scene/MatrixNamedNodeVisitor.h"

#include <osg/Transform>

MatrixNamedNodeVisitor::MatrixNamedNodeVisitor(const std::string& name, unsigned options, const osg::Matrixd& start)
    : NamedNodeVisitor(name, options), _current(start)
{
}

bool MatrixNamedNodeVisitor::leavesOut(const osg::Transform&) const
{
    return false;
}

void MatrixNamedNodeVisitor::apply(osg::Transform& transform)
{
    if (leavesOut(transform))
        return;
    osg::Matrixd local;
    transform.computeLocalToWorldMatrix(local, this);
    const osg::Matrixd saved = _current;
    _current = local * _current;
    NamedNodeVisitor::apply(static_cast<osg::Node&>(transform));
    _current = saved;
}
