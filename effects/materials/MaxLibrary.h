#pragma once
// MaxLibrary: the materials read from one model's exported material
// descriptions during one traversal, and how one is put on a state set.
//
// A description is plain text, one material each: lines of tab-separated
// tokens, the keyword first ("Type", "Name", "Map", "VertexColor", "Normal",
// "Cube", "CompositeLayer", "SelfIlluminationColorMode", "SpecularLevel",
// "BlendMaterial", "BlendMixAmount"); empty lines and lines starting with '#'
// are skipped, missing or malformed tokens take their defaults.
//
// Flag bits: 1 the base colour is the vertex colour; 2 without an opacity map
// the diffuse map's alpha multiplies the alpha; 4 applying switches blending
// and the render bin; 8 cube maps follow the exporter's direction convention.

#include "effects/materials/MaxMaterial.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <map>
#include <string>

namespace osg {
class StateSet;
} // namespace osg

namespace quvfx {
class EffectCache;
class EffectComposerAttribute;
} // namespace quvfx

class MaxLibrary : public osg::Referenced
{
public:
    // An empty library; the composer attribute and cache (either may be
    // null) stay the caller's and must outlive the library.
    MaxLibrary(quvfx::EffectComposerAttribute* stateAttribute, quvfx::EffectCache* effectCache, int flags);

    // Reads a description into a new material, kept after any of its name;
    // null (nothing kept) when its Type is neither "Standard" nor "Blend".
    MaxMaterial* addMaterial(const std::string& description);
    // The material named like the state set; among several, the first whose
    // texture count equals the state set's textured units, else the first.
    // Null for a null state set or when no material has its name.
    MaxMaterial* findMaterial(const osg::StateSet* stateSet) const;
    // The first material of the name other than the one passed over; null
    // when there is none.
    MaxMaterial* findOtherMaterial(const std::string& name, const MaxMaterial* passOver) const;
    // Composes the material (once) and puts its effect, the composer
    // attribute, its uniforms, clamping and (flag 4) blending on the state
    // set; the state set is left untouched when no effect comes of it.
    void applyMaterial(MaxMaterial* material, osg::StateSet* stateSet) const;

    int flags;
    // Coordinate sets for "{base}" and "{detail}"; -1 derives them from the maps.
    int baseCoordUnit = -1;
    int detailCoordUnit = -1;
    quvfx::EffectComposerAttribute* stateAttribute;
    quvfx::EffectCache* effectCache;
    std::multimap<std::string, osg::ref_ptr<MaxMaterial>> materials;

protected:
    ~MaxLibrary() override;
};
