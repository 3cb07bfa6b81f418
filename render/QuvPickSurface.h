#pragma once
// QuvPickSurface: anything a display position can be picked through (a
// window's world, overlay or screen layer, a GUI canvas). Each surface says
// whose it is, which subgraph it intersects, the line a display position
// makes in that subgraph's frame and the 2D position on the surface; pick()
// is the one intersection routine every surface shares.
//
// QuvPickSurfaceFactory: the mix-in by which a scene-graph node hands out the
// pick surface that governs its subgraph; findParentPickSurface asks the
// nearest one above a node.
//
// Main thread only.

#include "core/Object.h"
#include "core/Referenced.h"

#include <osg/Group>
#include <osg/Matrixd>
#include <osg/Vec3d>
#include <osg/ref_ptr>
#include <osgUtil/LineSegmentIntersector>

#include <vector>

class QuvPickSurface;

// The hits of a pick, in the order the pick appended them.
using QuvPickHits = std::vector<osgUtil::LineSegmentIntersector::Intersection>;
// Surfaces kept beside the hits: surfaces[i] picked hits[i].
using QuvPickSurfaceList = std::vector<osg::ref_ptr<QuvPickSurface>>;

class QuvPickSurface : public quv::Referenced
{
public:
    // Flags of pick().
    enum Flags : unsigned
    {
        ONE_HIT = 0x1,         // stop after the first hit that passes
        SKIP_BACK_FACES = 0x2, // leave out faces that face culling would hide
        WITH_PATH = 0x4,       // not read here: results with name path and ids
        DRAWING_ORDER = 0x8,   // last drawn first instead of nearest first
        EVENT_CHILDREN = 0x10  // only a root with children taking events
    };

    QuvPickSurface() = default;

    // The window or the canvas the surface belongs to.
    virtual quv::Object* getOwner() const = 0;
    // The subgraph pick() intersects.
    virtual osg::Group* getRoot() const = 0;
    // The world pose of the surface's viewpoint or plane, written into out and returned.
    virtual osg::Matrixd& getMatrix(osg::Matrixd& out) const = 0;
    // The segment a display position (fractions, y up) makes in the root's frame.
    virtual void getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const = 0;
    // The display position on the surface, in the surface's own units.
    virtual void getSurfacePosition(float x, float y, float& u, float& v) const = 0;
    // False: the root itself takes the intersection visitor; true: only its children.
    virtual bool pickChildrenOnly() const { return false; }

    // Appends the hits under the display position among the nodes whose mask
    // shares a bit with the mask: nearest first, or last drawn first with
    // DRAWING_ORDER; one with ONE_HIT. The traversal's warnings are dropped
    // on this thread only. Whether this call appended a hit.
    bool pick(float x, float y, unsigned mask, unsigned flags, QuvPickHits& hits) const;

    // The surface of the nearest factory above the node (the node itself not
    // asked), a new reference; null when none lies above it.
    static osg::ref_ptr<QuvPickSurface> findParentPickSurface(osg::Node* node);

protected:
    ~QuvPickSurface() override = default;
};

class QuvPickSurfaceFactory
{
public:
    virtual ~QuvPickSurfaceFactory() = default;

    // The surface governing the node path (root first, down to the node below
    // the factory); null when the factory has none.
    virtual osg::ref_ptr<QuvPickSurface> createPickSurface(const osg::NodePath& path) = 0;
};
