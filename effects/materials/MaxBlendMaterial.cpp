#include "effects/materials/MaxBlendMaterial.h"

#include "effects/language/DescriptionTokens.h"
#include "effects/materials/MaxLibrary.h"

#include <osg/Notify>

namespace {

const std::map<std::string, std::string>& blendFunctions()
{
    // Built once on first use; compositions run on the loader's thread too.
    static const std::map<std::string, std::string> functions = {
        {"Normal", "quvfx_BlendNormal"},
        {"Average", "quvfx_BlendAverage"},
        {"Addition", "quvfx_BlendAdd"},
        {"Subtract", "quvfx_BlendSubtract"},
        {"Darken", "quvfx_BlendDarken"},
        {"Multiply", "quvfx_BlendMultiply"},
        {"Color Burn", "quvfx_BlendColorBurn"},
        {"Linear Burn", "quvfx_BlendLinearBurn"},
        {"Lighten", "quvfx_BlendLighten"},
        {"Screen", "quvfx_BlendScreen"},
        {"Color Dodge", "quvfx_BlendColorDodge"},
        {"Linear Dodge", "quvfx_BlendLinearDodge"},
        {"Spotlight", "quvfx_BlendSpotlight"},
        {"Spotlight Blend", "quvfx_BlendSpotlightBlend"},
        {"Overlay", "quvfx_BlendOverlay"},
        {"Soft Light", "quvfx_BlendSoftLight"},
        {"Hard Light", "quvfx_BlendHardLight"},
        {"Pin Light", "quvfx_BlendPinLight"},
        {"Hard Mix", "quvfx_BlendHardMix"},
        {"Difference", "quvfx_BlendDifference"},
        {"Exclusion", "quvfx_BlendExclusion"},
        {"Hue", "quvfx_BlendHue"},
        {"Saturation", "quvfx_BlendSaturation"},
        {"Color", "quvfx_BlendColor"},
        {"Value", "quvfx_BlendLuminosity"},
    };
    return functions;
}

void append(MaxMaterial::EffectData& to, const MaxMaterial::EffectData& from)
{
    to.propertyText += from.propertyText + "\n";
    to.shaderText += from.shaderText + "\n";
    to.uniforms.insert(to.uniforms.end(), from.uniforms.begin(), from.uniforms.end());
    to.clampUnits.insert(from.clampUnits.begin(), from.clampUnits.end());
    to.transparent = to.transparent || from.transparent;
}

} // namespace

std::string maxBlendExpression(const std::string& base, const std::string& layer, const std::string& amount,
                               const std::string& mode)
{
    const auto& functions = blendFunctions();
    const auto found = functions.find(mode);
    const std::string function = found == functions.end() ? "quvfx_BlendNormal" : found->second;
    const std::string blended = function + "(" + base + "," + layer + ")";
    if (amount.empty())
        return blended;
    return "mix(" + base + "," + blended + "," + amount + ")";
}

MaxBlendMaterial::~MaxBlendMaterial() = default;

void MaxBlendMaterial::parseLine(const std::string& keyword, quv::DescriptionTokens& tokens)
{
    if (keyword == "BlendMaterial")
    {
        const int index = tokens.nextInt(0);
        subMaterials[index] = tokens.nextToken();
    }
    else if (keyword == "BlendMixAmount")
    {
        blendMixAmount = tokens.nextFloat(0.0f);
    }
    else
    {
        MaxMaterial::parseLine(keyword, tokens);
    }
}

MaxMaterial* MaxBlendMaterial::findSubMaterial(const MaxLibrary& library, int index) const
{
    const auto name = subMaterials.find(index);
    if (name == subMaterials.end())
        return nullptr;
    MaxMaterial* found = library.findOtherMaterial(name->second, this);
    // A blend inside a blend would reuse the outer one's names, and two blends
    // naming each other would compose each other without end.
    if (found && found->isBlend())
    {
        osg::notify(osg::WARN) << "** WARNING: Blend material '" << this->name << "' ignores the blend material '"
                               << name->second << "' as its sub-material " << index << std::endl;
        return nullptr;
    }
    return found;
}

MaxMaterial::EffectData* MaxBlendMaterial::compose(const MaxLibrary& library, int unitOffset, int orderBase,
                                                    const std::string& suffix)
{
    const MaxMap* mask = getMap("Blend");
    const int subOffset = mask ? unitOffset + 1 : unitOffset;
    MaxMaterial* first = findSubMaterial(library, 0);
    MaxMaterial* second = findSubMaterial(library, 1);
    if (!first || !second)
    {
        if (MaxMaterial* only = first ? first : second)
            return only->compose(library, subOffset, orderBase, std::string());
        return new EffectData;
    }
    osg::ref_ptr<EffectData> data = new EffectData;
    osg::ref_ptr<EffectData> firstData = first->compose(library, subOffset, orderBase, "0");
    append(*data, *firstData);
    const std::string save = "BEGIN FragmentInit\nMaterialData m1;\nEND\nBEGIN Material " +
                             std::to_string(orderBase + 91) + "\nm1 = m;\nquvfx_ResetMaterial(m);\nEND\n";
    data->shaderText += save;
    osg::ref_ptr<EffectData> secondData =
        second->compose(library, subOffset + static_cast<int>(first->textureCount()), orderBase + 92, "1");
    append(*data, *secondData);
    data->shaderText += "BEGIN Material " + std::to_string(orderBase + 183) + "\n";
    if (mask)
    {
        const int maskUnit = unitOffset + mask->unit;
        data->propertyText += mask->textureDeclaration("BlendMap", std::to_string(maskUnit)) + "\n";
        data->shaderText += "float BlendMixAmount = " + mask->sampleChannel("BlendMap", library.flags) + ";\n";
        data->uniforms.emplace_back(new osg::Uniform(("BlendMap" + suffix).c_str(), maskUnit));
        if (mask->hasRimTag())
            data->clampUnits.insert(maskUnit);
    }
    else
    {
        data->propertyText += "Float BlendMixAmount { value 0.0 }\n";
        data->uniforms.emplace_back(new osg::Uniform(("BlendMixAmount" + suffix).c_str(), blendMixAmount));
    }
    data->shaderText += "m.diffuse = mix(m1.diffuse,m.diffuse,BlendMixAmount);\n"
                        "m.specular = mix(m1.specular,m.specular,BlendMixAmount);\n"
                        "m.emission = mix(m1.emission,m.emission,BlendMixAmount);\n"
                        "m.shininess = mix(m1.shininess,m.shininess,BlendMixAmount);\n"
                        "m.alpha = mix(m1.alpha,m.alpha,BlendMixAmount);\n"
                        "m.normal = normalize(mix(m1.normal,m.normal,BlendMixAmount));\n"
                        "#ifdef QUVFX_HAVE_BAKED_LIGHTING\n"
                        "m.bakedLight = mix(m1.bakedLight,m.bakedLight,BlendMixAmount);\n"
                        "#endif\n"
                        "END\n";
    return data.release();
}
