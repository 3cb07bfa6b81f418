#pragma once
// MaxMaterial: one material read from an exported material description, with
// its maps by slot and by texture unit. Standard and blend materials compose
// themselves into effect text; every per-material number becomes a uniform,
// so materials of one structure give one effect text.

#include "effects/materials/MaxMap.h"

#include <osg/Referenced>
#include <osg/Uniform>
#include <osg/ref_ptr>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quv {
class DescriptionTokens;
} // namespace quv

class MaxLibrary;

class MaxMaterial : public osg::Referenced
{
public:
    // What a composition gives: effect property text and shader sections
    // (each line ending with a line break), the uniforms in creation order and
    // the texture units whose textures get clamp-to-edge wrapping.
    class EffectData : public osg::Referenced
    {
    public:
        bool transparent = false;
        std::string propertyText;
        std::string shaderText;
        std::vector<osg::ref_ptr<osg::Uniform>> uniforms;
        std::set<int> clampUnits;
    };

    // The first composition of a material at the top level, wrapped into the
    // whole effect text; every state set given the material shares it.
    class ComposeResult : public osg::Referenced
    {
    public:
        bool transparent = false;
        std::string effectText;
        std::vector<osg::ref_ptr<osg::Uniform>> uniforms;
        std::set<int> clampUnits;
    };

    // Reads one description line: the keyword, then the line's further
    // tokens from the tokens' read index. Unknown keywords change nothing.
    virtual void parseLine(const std::string& keyword, quv::DescriptionTokens& tokens);
    // The effect pieces of the material with every map unit shifted by the
    // offset, section orders by the base and "{i}" replaced by the suffix.
    virtual EffectData* compose(const MaxLibrary& library, int unitOffset, int orderBase,
                                const std::string& suffix) = 0;
    // True for blend materials, which cannot serve inside another blend.
    virtual bool isBlend() const { return false; }

    // The slot's first map; null when the slot has none.
    MaxMap* getMap(const std::string& slot) const;
    // The number of distinct texture units the maps use.
    unsigned textureCount() const { return static_cast<unsigned>(mapsByUnit.size()); }
    // The top-level composition, made once and kept; null when the material
    // composes to nothing.
    ComposeResult* getComposeResult(const MaxLibrary& library);

    std::string name;
    int selfIllumColorMode = 0;
    float selfIllumAmount = 0.0f;
    float specularLevel = 1.0f;
    std::map<std::string, osg::ref_ptr<MaxMap>> mapsBySlot;
    // The last map read for each unit: the one later records attach to.
    std::map<int, osg::ref_ptr<MaxMap>> mapsByUnit;
    osg::ref_ptr<ComposeResult> composeResult;

protected:
    ~MaxMaterial() override;

private:
    void addMap(quv::DescriptionTokens& tokens);
    // The map of the unit, or null when the unit names no map (never one
    // outside the usable units, whose Map lines were dropped).
    MaxMap* mapOfUnit(int unit) const;
};

// The name of the effect every generated material text defines.
extern const char* const maxGeneratedEffectName;

// The whole effect text of a composition: "Effect "<name>" {", the
// properties, the shader block.
std::string maxEffectText(const MaxMaterial::EffectData& data);
