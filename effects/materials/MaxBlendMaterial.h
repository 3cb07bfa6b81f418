#pragma once
// MaxBlendMaterial: mixes two standard materials of the same library, by a
// constant amount or by the mask map of its "Blend" slot. Each sub-material
// composes with its own unit offset, order range and suffix ("0", "1"), so
// the two share one effect without their names colliding. Blend materials
// do not nest: a sub-material that is itself a blend counts as missing.

#include "effects/materials/MaxMaterial.h"

#include <map>
#include <string>

class MaxBlendMaterial : public MaxMaterial
{
public:
    // "BlendMaterial" and "BlendMixAmount", then the lines of every material.
    void parseLine(const std::string& keyword, quv::DescriptionTokens& tokens) override;
    // A new composition; never null (empty when neither sub-material is
    // found). A sub-material that is a blend material is left out with one
    // warning.
    EffectData* compose(const MaxLibrary& library, int unitOffset, int orderBase,
                        const std::string& suffix) override;
    bool isBlend() const override { return true; }

    float blendMixAmount = 0.0f;
    // Sub-material names by index (0 and 1 are used).
    std::map<int, std::string> subMaterials;

protected:
    ~MaxBlendMaterial() override;

private:
    // The standard sub-material of the index; null when missing or a blend.
    MaxMaterial* findSubMaterial(const MaxLibrary& library, int index) const;
};

// The vec3 GLSL expression blending the layer over the base by the layer
// mode ("Multiply", "Screen", ...; unknown names blend as "Normal"), mixed
// by the amount expression unless it is empty.
std::string maxBlendExpression(const std::string& base, const std::string& layer, const std::string& amount,
                               const std::string& mode);
