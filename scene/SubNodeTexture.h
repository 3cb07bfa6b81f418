#pragma once
// Putting an engine texture on a node or its named sub-nodes, or taking it
// off (null texture). With a unit of 0 or more the texture ends up on each
// match root only and that unit is cleared everywhere below; with a negative
// unit it goes on every state set inside each match and on the match root,
// each at a unit chosen per state set: the int uniform of the given name when
// it holds a unit, else the first unit without a texture. Textures with alpha
// also get MODULATE, blending and the transparent bin, unless the flags hold
// 0x20. Texture coordinates can be shared from a source unit to the target
// unit, and texture quads that follow their texture are refreshed afterwards.

#include "scene/NamedNodeVisitor.h"

#include <osg/ref_ptr>

#include <set>
#include <string>

class QuvTexture;
namespace quvshape {
class Quad;
} // namespace quvshape

class SetTextureVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetTextureVisitor(const std::string& name, unsigned options, QuvTexture* texture, int unit, int sourceUnit,
                      const std::string& uniformName);

    // Clears (or with a negative unit puts) the texture on the node's state set.
    bool handleNode(osg::Node& node) override;
    // The same on the drawable's state set, then shares coordinates and
    // collects texture quads.
    bool handleDrawable(osg::Drawable& drawable) override;
    // Puts (or without a texture removes) the texture on the state set, made when missing.
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    bool blend;
    int unit;
    int sourceUnit;
    QuvTexture* texture;
    std::string uniformName;
    // Quads met that take their size and borders from their texture.
    std::set<osg::ref_ptr<quvshape::Quad>> quads;

private:
    int chooseUnit(const osg::StateSet& stateSet) const;
    void put(osg::StateSet& stateSet, int atUnit) const;
    void clear(osg::StateSet* stateSet) const;
    void placeAtMatch(osg::StateSet& stateSet) const;
    void shareCoordinates(osg::Drawable& drawable) const;
};

// Runs a SetTextureVisitor over the root, then refreshes the quads it met.
// Nothing for a null root.
void setSubNodeTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture, int unit,
                       int sourceUnit, const std::string& uniformName);
