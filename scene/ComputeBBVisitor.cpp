#include "scene/ComputeBBVisitor.h"

#include <osg/Drawable>
#include <osg/Transform>

#include <cfloat>

ComputeBBVisitor::ComputeBBVisitor(const std::string& name, unsigned options, const osg::Matrixd& frame, int mode)
    : MatrixNamedNodeVisitor(name, options | DESCEND, frame), _mode(mode)
{
    box._min.set(FLT_MAX, FLT_MAX, FLT_MAX);
    box._max.set(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

bool ComputeBBVisitor::leavesOut(const osg::Transform& transform) const
{
    return (_mode & 2) && transform.getReferenceFrame() != osg::Transform::RELATIVE_RF;
}

bool ComputeBBVisitor::handleDrawable(osg::Drawable& drawable)
{
    const osg::BoundingBox& local = drawable.getBoundingBox();
    if (local.valid())
        for (unsigned corner = 0; corner < 8; ++corner)
            box.expandBy(local.corner(corner) * _current);
    return true;
}

void ComputeBBVisitor::visit(osg::Node& root)
{
    if (!((_mode & 1) && root.asTransform()))
    {
        MatrixNamedNodeVisitor::visit(root);
        return;
    }
    root.traverse(*this);
    warnWhenNotFound();
}

osg::BoundingBox computeBoundingBox(osg::Node* root, const std::string& name, int flags,
                                    const osg::Matrixd& frame, int mode)
{
    osg::BoundingBox result(0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
    if (!root)
        return result;
    ComputeBBVisitor visitor(name, static_cast<unsigned>(flags), frame, mode);
    visitor.visit(*root);
    return visitor.box.valid() ? visitor.box : result;
}
