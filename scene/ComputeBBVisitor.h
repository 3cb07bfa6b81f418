#pragma once
// Bounding boxes of a node or of its named sub-nodes in a chosen frame.

#include "scene/MatrixNamedNodeVisitor.h"

#include <osg/BoundingBox>
#include <osg/Matrixd>

// Grows a box over the drawables in reach of each match (always the whole
// subtree of a match), each transformed by the matrices of the transforms on
// its path below the start and by the frame matrix. The name is referenced:
// the caller keeps it alive.
class ComputeBBVisitor : public MatrixNamedNodeVisitor
{
public:
    // Mode bit 2: absolute-frame transforms and what lies below them are
    // left out. The frame matrix is the starting current matrix.
    ComputeBBVisitor(const std::string& name, unsigned options, const osg::Matrixd& frame, int mode);

    // The eight corners of a valid drawable box grow the box; handled.
    bool handleDrawable(osg::Drawable& drawable) override;
    // With mode bit 1 and a transform root, starts at the root's children.
    void visit(osg::Node& root) override;

    // The box; invalid (minimum above maximum) while nothing was found.
    osg::BoundingBox box;

protected:
    // Absolute-frame transforms under mode bit 2.
    bool leavesOut(const osg::Transform& transform) const override;

private:
    int _mode;
};

// The box of the drawables in reach, in the frame of the matrix; mode bit 1
// leaves a transform root's own matrix out, bit 2 skips absolute-frame
// transforms. With nothing found: minimum (0.5, 0.5, 0.5), maximum
// (-0.5, -0.5, -0.5), also for a null root.
osg::BoundingBox computeBoundingBox(osg::Node* root, const std::string& name, int flags,
                                    const osg::Matrixd& frame, int mode);
