#pragma once
// Reading the first texture of a node or of its named sub-nodes.

#include "scene/NamedNodeVisitor.h"

#include <osg/Texture>
#include <osg/ref_ptr>

// Looks at the state sets of the nodes and drawables in reach until it has
// found a texture on the unit (on the units from 0 upward for a negative
// unit); once found, no further node is entered. The name is referenced:
// the caller keeps it alive.
class GetTextureVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetTextureVisitor(const std::string& name, unsigned options, int unit);

    using NamedNodeVisitor::apply;
    void apply(osg::Node& node) override;
    void apply(osg::Geode& geode) override;
    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;

    int unit;
    // The texture found; null until one is.
    osg::ref_ptr<osg::Texture> texture;

private:
    bool take(osg::StateSet* stateSet);
};

// The first texture in reach on the unit (negative: any unit), not counted;
// null when none, or for a null root.
osg::Texture* getNodeTexture(osg::Node* root, const std::string& name, int flags, int unit);
