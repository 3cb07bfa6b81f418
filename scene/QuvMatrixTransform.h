#pragma once
// QuvMatrixTransform: an osg::Transform whose local matrix can be set and read
// whole. The base of the node transform and of the user transform; matrix
// utilities set any such transform through it.

#include <osg/Matrixd>
#include <osg/Transform>

class QuvMatrixTransform : public osg::Transform
{
public:
    QuvMatrixTransform() = default;
    QuvMatrixTransform(const QuvMatrixTransform& other, const osg::CopyOp& copyop)
        : osg::Transform(other, copyop)
    {
    }

    // Replaces the local matrix.
    virtual void setMatrix(const osg::Matrixd& m) = 0;
    // The current local matrix.
    virtual osg::Matrixd getMatrix() const = 0;

protected:
    ~QuvMatrixTransform() override = default;
};
