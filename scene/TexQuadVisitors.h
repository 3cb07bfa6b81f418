#pragma once
// Visitors over the texture quads (quvshape::Quad drawables) of a model: set
// and read their display mode, and refresh those that follow their texture.

#include "scene/BaseVisitor.h"
#include "scene/NamedNodeVisitor.h"

namespace osg {
class StateSet;
} // namespace osg

// Every quad in reach gets the display mode; every drawable counts as handled.
class SetTexQuadDisplayModeVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetTexQuadDisplayModeVisitor(const std::string& name, unsigned options, int displayMode);
    bool handleDrawable(osg::Drawable& drawable) override;

    int displayMode;
};

// Reads the display mode of every quad in reach; the last one read stays.
class GetTexQuadDisplayModeVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetTexQuadDisplayModeVisitor(const std::string& name, unsigned options);
    bool handleDrawable(osg::Drawable& drawable) override;

    // 0 until a quad was read.
    int result = 0;
};

// Asks every quad it meets, hidden ones included, to re-read its texture.
class DirtyTextureQuadVisitor : public quvosg::BaseVisitor
{
public:
    DirtyTextureQuadVisitor();

    using BaseVisitor::apply;
    // The geode's quads, then its children.
    void apply(osg::Geode& geode) override;
};

// Runs a DirtyTextureQuadVisitor from every node and over every drawable that
// holds the state set (after a texture on it changed). Nothing for null.
void dirtyTextureQuads(osg::StateSet* stateSet);
