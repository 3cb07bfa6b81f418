#pragma once
// QuvUserTransform: one named transform of a user ("origin", "head", ...),
// a relative matrix transform driven by its tracker. The observer (the
// tracker, not owned) is asked to bring the matrix up to date whenever the
// transform is about to be used outside the cull traversal, and is told when
// someone else sets the matrix.

#include "scene/QuvMatrixTransform.h"

#include <osg/Matrixd>

class QuvUserTransform : public QuvMatrixTransform
{
public:
    class Observer
    {
    public:
        // The transform is about to be used.
        virtual void update() = 0;
        // Someone set the transform's matrix.
        virtual void matrixChanged() = 0;

    protected:
        ~Observer() = default;
    };

    // Identity, no observer.
    QuvUserTransform() = default;
    // Copies the matrix; the copy has no observer.
    QuvUserTransform(const QuvUserTransform& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Node(quv, QuvUserTransform)

    // Outside the cull traversal the observer updates first; then M = matrix * M. True.
    bool computeLocalToWorldMatrix(osg::Matrixd& m, osg::NodeVisitor* nv) const override;
    // The same update; then M = M * inverse(matrix). True.
    bool computeWorldToLocalMatrix(osg::Matrixd& m, osg::NodeVisitor* nv) const override;

    // A different matrix is stored, the bound dirtied and the observer told.
    void setMatrix(const osg::Matrixd& m) override;
    // The stored matrix.
    osg::Matrixd getMatrix() const override { return _matrix; }
    // A different matrix is stored and the bound dirtied; the observer is not told.
    void setMatrixSilently(const osg::Matrixd& m);

    // The observer (not owned); null for none.
    void setObserver(Observer* observer) { _observer = observer; }
    Observer* getObserver() const { return _observer; }

protected:
    ~QuvUserTransform() override = default;

private:
    // Runs the observer's update unless the visitor culls.
    void updateFor(const osg::NodeVisitor* nv) const;

    osg::Matrixd _matrix;
    Observer* _observer = nullptr;
};
