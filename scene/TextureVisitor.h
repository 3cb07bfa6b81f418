#pragma once
// quvosg::TextureVisitor: a state-set visitor whose operations act on the
// textures of the state sets in reach, on one texture unit or on every unit a
// state set has. Texture visitors never create state.

#include "scene/StateSetVisitor.h"

#include <osg/Texture>

namespace quvosg {

// The texture units [first, end) an operation on `unit` reaches in the state
// set: the unit itself, or for a negative unit every unit for which the state
// set holds texture attributes.
void textureUnitRange(const osg::StateSet& stateSet, int unit, unsigned& first, unsigned& end);

class TextureVisitor : public StateSetVisitor
{
public:
    // A negative unit means every unit for which a state set holds texture
    // attributes.
    TextureVisitor(const std::string& name, unsigned options, int textureUnit);

    // handleTexture of each texture in the unit range; true when any acted.
    bool handleStateSet(osg::StateSet& stateSet) override;

    // Acts on a texture in reach; true when it acted. The base: false.
    virtual bool handleTexture(osg::Texture& texture);

    // The texture unit; negative for every unit.
    int unit;
};

} // namespace quvosg
