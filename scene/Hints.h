#pragma once
// Hints: bit sets asking the engine to prepare a node's geometry and state for
// faster or different rendering.
//
//   0x0001 wrap the parents of particle systems in a ParticleSystemTransform
//   0x0002 vertex buffer objects for drawables
//   0x0004 texture compression where a texture uses its image's format
//   0x0008 textures drop their image data once applied
//   0x0010 textures keep non-power-of-two sizes
//   0x0020 compile GL objects now (only on a thread with a registered state)
//   0x0040 pack the coordinates of units 8 to 15 into units 0 to 7
//   0x0080 restart animation paths
//   0x0200 kill every particle
//   0x0400 intersection trees for geometries
//   0x0800 private state sets, before every other bit
//   0x1000 tangents at the attribute index of "quv.shader.tangent.index"
//
// Bit 0x0100 has no effect.

#include "scene/NamedNodeVisitor.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace osg {
class Geometry;
class Node;
class StateSet;
} // namespace osg

namespace osgUtil {
class GLObjectsVisitor;
} // namespace osgUtil

// Applies the hint bits to the nodes and drawables in reach of a named search;
// after the search, wraps the parents of particle systems that bit 0x1 met.
class HintVisitor : public quvosg::NamedNodeVisitor
{
public:
    // A search for the name with the option flags. The GL-objects compiler
    // takes the calling thread's registered state, which may be none.
    HintVisitor(const std::string& name, unsigned options, int hints);
    ~HintVisitor() override;

    // Acts on the node's state set and callbacks; false (never counts as handled).
    bool handleNode(osg::Node& node) override;
    // Acts on the drawable, its state set and its arrays; false.
    bool handleDrawable(osg::Drawable& drawable) override;
    // The named search, then the wrapping of the collected nodes.
    void visit(osg::Node& root) override;

private:
    // Gives the holder its own copy of a state set it shares; the state set in effect.
    osg::StateSet* makePrivate(osg::StateSet* stateSet, osg::Node& holder);
    // Bits 0x4, 0x8 and 0x10 on the textures of the state set (none for null).
    void applyTextureHints(osg::StateSet* stateSet);
    // Puts each collected node under a new ParticleSystemTransform in each
    // parent that is not one already.
    void wrapCollectedNodes();

    int _hints;
    std::vector<osg::ref_ptr<osg::Node>> _nodesToWrap;
    osg::ref_ptr<osgUtil::GLObjectsVisitor> _compiler;
};

// Packs pairs of 2D coordinate arrays: for each unit u from 8 to 15 whose
// array and that of unit u - 8 are osg::Vec2Array of one length, unit u - 8
// gets the 4D array (x, y of u - 8, x, y of u) and unit u loses its array and
// indices. Other units stay as they are.
void packTexCoords(osg::Geometry& geometry);

// Applies the hint bits to the root or its sub-nodes of that name (null: the
// root); nothing at all for hint 0 or a null root. Any thread, on a graph no
// other thread uses.
void applyHint(osg::Node* root, const char* name, int flags, int hint);
