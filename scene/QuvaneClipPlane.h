#pragma once
// QuvaneClipPlane: a user clip plane whose coefficients are read in a chosen
// reference frame when it is applied, whatever model-view matrix the drawable
// it is applied for has: 0 world, 1 node-local (the fixed matrix when set,
// else the current model-view), 2 the viewer's centre (mono) eye, 3 the
// current eye; any other frame keeps the current model-view matrix. Uses the
// fixed-function matrix stack (compatibility context).
//
// Copies (clone, cloneType) stay engine planes with their frame, fixed matrix
// and its switch, so a copied node clips in the same frame as the original.

#include <osg/ClipPlane>
#include <osg/Matrixd>

class QuvaneClipPlane : public osg::ClipPlane
{
public:
    // Plane 0, zero coefficients, frame 0.
    QuvaneClipPlane() = default;
    // The plane a·x + b·y + c·z + d = 0 of that number, read in the frame.
    QuvaneClipPlane(unsigned planeNumber, double a, double b, double c, double d, int referenceFrame);
    // Copies plane, number, frame, fixed matrix and its switch.
    QuvaneClipPlane(const QuvaneClipPlane& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // A plane of the same number and frame with zero coefficients.
    osg::Object* cloneType() const override;
    osg::Object* clone(const osg::CopyOp& copyop) const override;
    bool isSameKindAs(const osg::Object* object) const override;
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "QuvaneClipPlane"; }

    // The plane's order, then frame, fixed-matrix switch and fixed matrix.
    int compare(const osg::StateAttribute& other) const override;

    // Loads the frame's matrix around applying the plane.
    void apply(osg::State& state) const override;

    // 0 world, 1 node-local, 2 viewer (mono eye), 3 eye.
    int referenceFrame = 0;
    // The node's model-view matrix of the cull that placed this plane (frame 1).
    osg::Matrixd fixedMatrix;
    bool useFixedMatrix = false;

protected:
    ~QuvaneClipPlane() override = default;
};
