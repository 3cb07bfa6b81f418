#pragma once
// MaxStandardMaterial: a material of maps by slot ("Diffuse", "Opacity",
// "Bump", "Specular", "Specular Level", "Glossiness", "Self-Illumination",
// "Reflection", "Refraction", "Displacement", "Ambient" as light map) that
// composes into "Material" sections for the scene composer, one section per
// role in a fixed order, the property text declaring its textures and the
// uniforms for its numbers and samplers.

#include "effects/materials/MaxMaterial.h"

class MaxStandardMaterial : public MaxMaterial
{
public:
    // A new composition; never null. Section orders run from orderBase to
    // orderBase + 90.
    EffectData* compose(const MaxLibrary& library, int unitOffset, int orderBase,
                        const std::string& suffix) override;

protected:
    ~MaxStandardMaterial() override;
};
