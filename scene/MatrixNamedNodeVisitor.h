#pragma once
// A named-node search that keeps the matrix from its start down to the node
// being visited: below each transform its local matrix stands in front of
// the matrix above it. The searches that gather geometry in a chosen frame
// (bounding boxes, collision meshes) derive from it.

#include "scene/NamedNodeVisitor.h"

#include <osg/Matrixd>

class MatrixNamedNodeVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The start matrix is the frame of the root; the name is referenced.
    MatrixNamedNodeVisitor(const std::string& name, unsigned options, const osg::Matrixd& start);

    using NamedNodeVisitor::apply;
    // Visits below the transform with its local matrix in front, unless the
    // transform is left out.
    void apply(osg::Transform& transform) override;

protected:
    // Whether the transform and everything below it are left out; none here.
    virtual bool leavesOut(const osg::Transform& transform) const;

    // The matrix from the start to the node being visited.
    osg::Matrixd _current;
};
