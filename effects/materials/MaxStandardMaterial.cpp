#include "effects/materials/MaxStandardMaterial.h"

#include "effects/materials/MaxBlendMaterial.h"
#include "effects/materials/MaxLibrary.h"
#include "platform/StringUtils.h"

#include <initializer_list>

namespace {

// The maps that play each role, chosen once from the slots.
struct Roles
{
    MaxMap* displacement = nullptr;
    MaxMap* opacity = nullptr;
    MaxMap* opacityDetail = nullptr;
    MaxMap* diffuse = nullptr;
    MaxMap* diffuseDetail = nullptr;
    MaxMap* tint = nullptr;
    MaxMap* lightMap = nullptr;
    MaxMap* bump = nullptr;
    MaxMap* specular = nullptr;
    MaxMap* specularDetail = nullptr;
    MaxMap* specularLevel = nullptr;
    MaxMap* specularLevelDetail = nullptr;
    MaxMap* gloss = nullptr;
    MaxMap* glossDetail = nullptr;
    MaxMap* reflection = nullptr;
    MaxMap* reflectionFalloff = nullptr;
    MaxMap* refraction = nullptr;
    MaxMap* selfIllum = nullptr;
    MaxMap* rim = nullptr;
    MaxMap* rimRadial = nullptr;
    // The bump map read through the detail coordinates, or its first layer.
    MaxMap* normalDetail = nullptr;
    bool bumpUsesDetailCoords = false;
};

MaxMap* detailOrUntagged(MaxMap* slot, const std::string& untaggedList)
{
    if (!slot)
        return nullptr;
    if (MaxMap* detail = slot->findTaggedLayer("[detail]"))
        return detail;
    return slot->findUntaggedLayer(untaggedList, 1);
}

MaxMap* wholeTag(MaxMap* slot, const std::string& tag)
{
    if (!slot)
        return nullptr;
    for (MaxMap* candidate : slot->candidates())
    {
        if (candidate->hasTag(tag))
            return candidate;
    }
    return nullptr;
}

Roles chooseRoles(const MaxMaterial& material)
{
    Roles roles;
    MaxMap* opacity = material.getMap("Opacity");
    MaxMap* diffuse = material.getMap("Diffuse");
    MaxMap* specular = material.getMap("Specular");
    MaxMap* level = material.getMap("Specular Level");
    MaxMap* gloss = material.getMap("Glossiness");
    MaxMap* reflection = material.getMap("Reflection");
    MaxMap* selfIllum = material.getMap("Self-Illumination");
    roles.displacement = material.getMap("Displacement");
    roles.opacity = opacity ? opacity->findUntaggedLayer("[detail]", 0) : nullptr;
    roles.opacityDetail = detailOrUntagged(opacity, "");
    roles.diffuse = diffuse ? diffuse->findUntaggedLayer("[detail] [tint]", 0) : nullptr;
    roles.diffuseDetail = detailOrUntagged(diffuse, "[tint]");
    roles.tint = diffuse ? diffuse->findTaggedLayer("[tint]") : nullptr;
    roles.lightMap = material.getMap("Ambient");
    roles.bump = material.getMap("Bump");
    roles.specular = specular ? specular->findUntaggedLayer("[detail]", 0) : nullptr;
    roles.specularDetail = specular ? specular->findDetailLayer("") : nullptr;
    roles.specularLevel = level ? level->findUntaggedLayer("[detail]", 0) : nullptr;
    roles.specularLevelDetail = level ? level->findDetailLayer("") : nullptr;
    roles.gloss = gloss ? gloss->findUntaggedLayer("[detail]", 0) : nullptr;
    roles.glossDetail = gloss ? gloss->findDetailLayer("") : nullptr;
    roles.reflection = reflection ? reflection->findUntaggedLayer("[falloff]", 0) : nullptr;
    roles.reflectionFalloff = reflection ? reflection->findTaggedLayer("[falloff]") : nullptr;
    roles.refraction = material.getMap("Refraction");
    roles.selfIllum = selfIllum ? selfIllum->findUntaggedLayer("[rim] [rim radial]", 0) : nullptr;
    roles.rim = selfIllum ? selfIllum->findTaggedLayer("[rim]") : nullptr;
    roles.rimRadial = wholeTag(selfIllum, "[rim radial]");
    if (roles.bump)
    {
        roles.bumpUsesDetailCoords = roles.bump->normalMap && roles.bump->normalMap->useDetailCoords;
        if (roles.bumpUsesDetailCoords)
            roles.normalDetail = roles.bump;
        else if (!roles.bump->layers.empty())
            roles.normalDetail = roles.bump->layers.front().get();
    }
    return roles;
}

// The unit of the first present map, shifted by the offset; 0 without one.
int firstUnit(std::initializer_list<const MaxMap*> maps, int unitOffset)
{
    for (const MaxMap* map : maps)
    {
        if (map)
            return unitOffset + map->unit;
    }
    return 0;
}

// Builds one composition: texts, uniforms and clamp units.
class StandardComposition
{
public:
    StandardComposition(const MaxStandardMaterial& material, const MaxLibrary& library, int unitOffset,
                        int orderBase, const std::string& suffix)
        : material(material), roles(chooseRoles(material)), flags(library.flags), unitOffset(unitOffset),
          orderBase(orderBase), suffix(suffix), primaryColor(flags & 1 ? "quvfx_VertexColor" : "gl_FrontMaterial.diffuse"),
          data(new MaxMaterial::EffectData)
    {
    }

    MaxMaterial::EffectData* compose(const MaxLibrary& library);

private:
    void displacement();
    void bump();
    void opacity();
    void diffuse();
    void diffuseDetail();
    void selfIllumination();
    void specular();
    void specularLevel();
    void glossiness();
    void reflection();
    void refraction();
    void lightMap();
    void substitute(const MaxLibrary& library);

    void beginMaterial(int order) { line("BEGIN Material " + std::to_string(orderBase + order)); }
    void line(const std::string& text) { data->shaderText += text + "\n"; }
    void property(const std::string& text) { data->propertyText += text + "\n"; }
    // The map's declaration under the name with the coordinate set.
    void declare(const MaxMap& map, const std::string& name, const std::string& coordText)
    {
        property(map.textureDeclaration(name, coordText));
    }
    // The sampler uniform of the name (without "{i}") reading the map's unit,
    // and clamping for maps sampled along a rim.
    void sampler(const MaxMap& map, const std::string& name);
    void floatUniform(const std::string& name, float value);
    std::string sample(const MaxMap& map, const std::string& name) const { return map.sampleExpression(name, flags); }
    std::string rgb(const MaxMap& map, const std::string& name) const { return map.sampleRGB(name, flags); }
    std::string channel(const MaxMap& map, const std::string& name) const { return map.sampleChannel(name, flags); }
    std::string unitText(const MaxMap& map) const { return std::to_string(unitOffset + map.unit); }

    const MaxStandardMaterial& material;
    const Roles roles;
    const int flags;
    const int unitOffset;
    const int orderBase;
    const std::string suffix;
    const std::string primaryColor;
    osg::ref_ptr<MaxMaterial::EffectData> data;
};

void StandardComposition::sampler(const MaxMap& map, const std::string& name)
{
    data->uniforms.emplace_back(new osg::Uniform((name + suffix).c_str(), unitOffset + map.unit));
    if (map.hasRimTag())
        data->clampUnits.insert(unitOffset + map.unit);
}

void StandardComposition::floatUniform(const std::string& name, float value)
{
    data->uniforms.emplace_back(new osg::Uniform((name + suffix).c_str(), value));
}

void StandardComposition::displacement()
{
    const MaxMap* map = roles.displacement;
    if (!map)
        return;
    beginMaterial(0);
    declare(*map, "DisplacementMap{i}", "{base} modify");
    property("Float DisplacementMapAmount{i} { value 0.05 }");
    line("uvDisplacementMap{i} += quvfx_ParallaxOffset(" + channel(*map, "DisplacementMap{i}") +
         ", DisplacementMapAmount{i}, viewDir);");
    line("END");
    floatUniform("DisplacementMapAmount", map->amount * 0.05f);
    sampler(*map, "DisplacementMap");
}

void StandardComposition::bump()
{
    const MaxMap* map = roles.bump;
    if (!map)
        return;
    const MaxNormalMap* record = map->normalMap.get();
    std::string flip;
    if (record && record->flipRed && record->flipGreen)
        flip = " * vec3(-1.0,-1.0,1.0)";
    else if (record && record->flipRed)
        flip = " * vec3(-1.0,1.0,1.0)";
    else if (record && record->flipGreen)
        flip = " * vec3(1.0,-1.0,1.0)";
    const std::string swizzle = record && record->swapRedGreen ? ".grb" : "";
    const float amount = record ? record->amount : 1.0f;
    beginMaterial(10);
    if (roles.bumpUsesDetailCoords)
    {
        property("TangentCoordUnit {detail}");
        property("Texture2D NormalDetailMap{i} { coordUnit {detail} }");
        line("m.normal = (quvfx_UnpackNormalMap(texture2D(NormalDetailMap{i},uvNormalDetailMap{i}))" + flip + ")" +
             swizzle + ";");
        if (amount < 1.0f)
        {
            property("Float NormalDetailMapAmount{i} {value 1.0}");
            line("m.normal = normalize(mix(vec3(0.0,0.0,1.0),m.normal,NormalDetailMapAmount{i}));");
            floatUniform("NormalDetailMapAmount", amount);
        }
        sampler(*map, "NormalDetailMap");
        line("END");
        return;
    }
    const std::string function =
        record ? "quvfx_SampleNormalMap" : map->monoFromAlpha ? "quvfx_SampleBumpMapAlpha" : "quvfx_SampleBumpMap";
    property("TangentCoordUnit {base}");
    property("Texture2D NormalMap{i} { coordUnit {base} }");
    line("m.normal = (" + function + "(NormalMap{i},uvNormalMap{i})" + flip + ")" + swizzle + ";");
    if (amount < 1.0f)
    {
        property("Float NormalMapAmount{i} {value 1.0}");
        line("m.normal = normalize(mix(vec3(0.0,0.0,1.0),m.normal,NormalMapAmount{i}));");
        floatUniform("NormalMapAmount", amount);
    }
    sampler(*map, "NormalMap");
    if (const MaxMap* layer = roles.normalDetail)
    {
        const MaxNormalMap* layerRecord = layer->normalMap.get();
        const float layerAmount = layerRecord ? layerRecord->amount : 1.0f;
        const std::string layerFunction = record || layerRecord ? "quvfx_SampleNormalMap"
                                          : layer->monoFromAlpha ? "quvfx_SampleBumpMapAlpha"
                                                                 : "quvfx_SampleBumpMap";
        property("Texture2D NormalDetailMap{i} { coordUnit {detail} }");
        line("vec3 normalDetail = (" + layerFunction + "(NormalDetailMap{i},uvNormalDetailMap{i})" + flip + ")" +
             swizzle + ";");
        if (layerAmount < 1.0f)
        {
            property("Float NormalDetailMapAmount{i} {value 1.0}");
            line("normalDetail = normalize(mix(vec3(0.0,0.0,1.0),normalDetail,NormalDetailMapAmount{i}));");
            floatUniform("NormalDetailMapAmount", layerAmount);
        }
        line("m.normal = normalize(vec3(m.normal.xy + normalDetail.xy, m.normal.z));");
        sampler(*layer, "NormalDetailMap");
    }
    line("END");
}

void StandardComposition::opacity()
{
    beginMaterial(20);
    line("m.alpha = " + primaryColor + ".a;");
    if (const MaxMap* map = roles.opacity)
    {
        data->transparent = true;
        declare(*map, "OpacityMap{i}", "{base}");
        line("m.alpha *= " + channel(*map, "OpacityMap{i}") + ";");
        sampler(*map, "OpacityMap");
    }
    if (const MaxMap* map = roles.opacityDetail)
    {
        data->transparent = true;
        declare(*map, "OpacityDetailMap{i}", "{detail}");
        line("m.alpha *= " + channel(*map, "OpacityDetailMap{i}") + ";");
        sampler(*map, "OpacityDetailMap");
    }
    line("END");
}

void StandardComposition::diffuse()
{
    beginMaterial(20);
    const MaxMap* texture = roles.diffuse ? roles.diffuse : roles.tint;
    if (!texture)
    {
        line("m.diffuse = " + primaryColor + ".rgb;");
        line("END");
        return;
    }
    declare(*texture, "DiffuseMap{i}", "{base}");
    if (!roles.opacity && (flags & 2))
    {
        line("vec4 diffuseColor = " + sample(*texture, "DiffuseMap{i}") + ";");
        line("m.diffuse = diffuseColor.rgb;");
        line("m.alpha *= diffuseColor.a;");
    }
    else
    {
        line("m.diffuse = " + rgb(*texture, "DiffuseMap{i}") + ";");
    }
    sampler(*texture, "DiffuseMap");
    const MaxMap* tint = roles.tint;
    if (tint && roles.diffuse)
    {
        declare(*tint, "TintMap{i}", "{base}");
        line("float tintAmount = " + channel(*tint, "TintMap{i}") + ";");
        if (tint->compositeLayer)
            line("m.diffuse = " +
                 maxBlendExpression("m.diffuse", primaryColor + ".rgb", "tintAmount", tint->compositeLayer->blendMode) +
                 ";");
        else
            line("m.diffuse *= " + primaryColor + ".rgb * tintAmount;");
        sampler(*tint, "TintMap");
    }
    else if (tint)
    {
        if (tint->compositeLayer)
            line("m.diffuse = " + maxBlendExpression("m.diffuse", primaryColor + ".rgb", "", tint->compositeLayer->blendMode) +
                 ";");
        else
            line("m.diffuse *= " + primaryColor + ".rgb;");
    }
    line("END");
}

void StandardComposition::diffuseDetail()
{
    const MaxMap* map = roles.diffuseDetail;
    if (!map)
        return;
    beginMaterial(30);
    declare(*map, "DetailMap{i}", "{detail}");
    line("vec4 detailColor = " + sample(*map, "DetailMap{i}") + ";");
    if (map->compositeLayer)
    {
        property("Float DetailMapAmount{i} { value 1.0 }");
        line("m.diffuse = " +
             maxBlendExpression("m.diffuse", "detailColor.rgb", "detailColor.a*DetailMapAmount{i}",
                                map->compositeLayer->blendMode) +
             ";");
        floatUniform("DetailMapAmount", map->compositeLayer->opacity);
    }
    else
    {
        line("m.diffuse *= detailColor.rgb;");
    }
    sampler(*map, "DetailMap");
    line("END");
}

void StandardComposition::selfIllumination()
{
    beginMaterial(40);
    if (const MaxMap* map = roles.selfIllum)
    {
        declare(*map, "GlowMap{i}", "{base}");
        if (material.selfIllumColorMode)
            line("m.emission += " + rgb(*map, "GlowMap{i}") + ";");
        else
            line("m.emission += m.diffuse * " + channel(*map, "GlowMap{i}") + ";");
        sampler(*map, "GlowMap");
    }
    else if (material.selfIllumColorMode)
    {
        line("m.emission += gl_FrontMaterial.emission.rgb;");
    }
    else if (material.selfIllumAmount > 0.0f)
    {
        property("Float GlowMapAmount{i} { value 0.0 }");
        line("m.emission += m.diffuse * GlowMapAmount{i};");
        floatUniform("GlowMapAmount", material.selfIllumAmount);
    }
    for (const auto& rim : {std::make_pair(roles.rim, std::string("Rim")), std::make_pair(roles.rimRadial, std::string("RimRadial"))})
    {
        if (!rim.first)
            continue;
        const std::string texture = rim.second + "Map{i}";
        const std::string color = rim.second == "Rim" ? "rimColor" : "rimRadialColor";
        property("Texture2D " + texture + " { coordUnit -1 }");
        line("vec3 " + color + " = " + rgb(*rim.first, texture) + ";");
        line("#ifdef QUVFX_LIGHTING");
        line("m.emission += " + color + ";");
        line("#else");
        line("m.diffuse += " + color + ";");
        line("#endif");
        line("m.alpha += quvfx_RGBtoGray(" + color + ");");
        sampler(*rim.first, rim.second + "Map");
    }
    line("END");
}

void StandardComposition::specular()
{
    beginMaterial(50);
    if (const MaxMap* map = roles.specular)
    {
        declare(*map, "SpecularMap{i}", "{base}");
        line("m.specular = " + rgb(*map, "SpecularMap{i}") + ";");
        sampler(*map, "SpecularMap");
    }
    else
    {
        line("m.specular = gl_FrontMaterial.specular.rgb;");
    }
    if (const MaxMap* map = roles.specularDetail)
    {
        declare(*map, "SpecularDetailMap{i}", "{detail}");
        line("m.specular *= " + rgb(*map, "SpecularDetailMap{i}") + ";");
        sampler(*map, "SpecularDetailMap");
    }
    line("END");
}

void StandardComposition::specularLevel()
{
    if (const MaxMap* map = roles.specularLevel)
    {
        beginMaterial(60);
        declare(*map, "SpecularLevelMap{i}", "{base}");
        line("m.specular *= " + channel(*map, "SpecularLevelMap{i}") + ";");
        sampler(*map, "SpecularLevelMap");
        line("END");
    }
    if (const MaxMap* map = roles.specularLevelDetail)
    {
        beginMaterial(60);
        declare(*map, "SpecularLevelDetailMap{i}", "{detail}");
        line("m.specular *= " + channel(*map, "SpecularLevelDetailMap{i}") + ";");
        sampler(*map, "SpecularLevelDetailMap");
        line("END");
    }
    if (roles.specularLevel || roles.specularLevelDetail)
        return;
    if (material.specularLevel < 1.0f && (roles.specular || roles.specularDetail))
    {
        beginMaterial(60);
        property("Float SpecularLevel{i} { value 1.0 }");
        line("m.specular *= SpecularLevel{i};");
        floatUniform("SpecularLevel", material.specularLevel);
        line("END");
    }
}

void StandardComposition::glossiness()
{
    beginMaterial(70);
    if (const MaxMap* map = roles.gloss)
    {
        declare(*map, "GlossMap{i}", "{base}");
        line("m.shininess = " + channel(*map, "GlossMap{i}") + " * 128.0;");
        sampler(*map, "GlossMap");
    }
    else
    {
        line("m.shininess = gl_FrontMaterial.shininess;");
    }
    if (const MaxMap* map = roles.glossDetail)
    {
        declare(*map, "GlossDetailMap{i}", "{detail}");
        line("m.shininess = ((m.shininess / 128.0) * " + channel(*map, "GlossDetailMap{i}") + ") * 128.0;");
        sampler(*map, "GlossDetailMap");
    }
    line("END");
}

void StandardComposition::reflection()
{
    const MaxMap* map = roles.reflection;
    if (!map)
        return;
    beginMaterial(80);
    declare(*map, "ReflectionMap{i}", unitText(*map));
    line("vec4 reflectColor = " + sample(*map, "ReflectionMap{i}") + ";");
    property("Float ReflectionMapAmount{i} { value 0.0 }");
    line("float reflectAmount = ReflectionMapAmount{i} * quvfx_RGBtoGray(m.specular) * reflectColor.a;");
    if (const MaxMap* falloff = roles.reflectionFalloff)
    {
        property("Texture2D ReflectionFalloffMap{i} { coordUnit -1 }");
        line("reflectAmount *= texture2D(ReflectionFalloffMap{i},vec2(1.0 - abs(dot(viewDir, m.normal)),0.5)).r;");
        sampler(*falloff, "ReflectionFalloffMap");
        data->clampUnits.insert(unitOffset + falloff->unit);
    }
    if (map->compositeLayer)
        line("m.diffuse = " +
             maxBlendExpression("m.diffuse", "reflectColor.rgb", "reflectAmount", map->compositeLayer->blendMode) + ";");
    else
        line("m.diffuse = mix(m.diffuse,reflectColor.rgb,reflectAmount);");
    line("m.alpha = mix(m.alpha,1.0,reflectAmount);");
    floatUniform("ReflectionMapAmount", map->amount);
    sampler(*map, "ReflectionMap");
    line("END");
}

void StandardComposition::refraction()
{
    const MaxMap* map = roles.refraction;
    if (!map)
        return;
    line("BEGIN FinalColor");
    if (map->cubeMap)
    {
        property("TextureCube RefractionMap{i} { }");
        line("vec3 rfView = -quvfx_WorldViewDir;");
        line("vec3 rfNormal = quvfx_WorldNormal;");
        line("vec3 refractColor;");
        // The reverse of the cube reflection lookups: flag 8 leaves the direction as it is.
        const std::string turn = flags & 8 ? "" : "*vec3(1.0,-1.0,-1.0)";
        const char* const channels[] = {"r", "g", "b"};
        const char* const ratios[] = {"0.66", "0.66 * 0.99", "0.66 * 0.98"};
        for (int i = 0; i < 3; ++i)
            line(std::string("refractColor.") + channels[i] + " = textureCube(RefractionMap{i}, refract(rfView,rfNormal," +
                 ratios[i] + " )" + turn + ")." + channels[i] + ";");
    }
    else
    {
        property("Texture2D RefractionMap{i} { coordUnit " + unitText(*map) + " }");
        line("vec3 ior = 1.0 + texture2D(RefractionMap{i},uvRefractionMap{i}).rgb;");
        line("vec2 refractOffset = quvfx_EyeNormal.xy * 0.05 / length(_viewDir);");
        line("vec3 refractColor;");
        for (const char* channel : {"r", "g", "b"})
            line(std::string("refractColor.") + channel +
                 " = texture2D(quvfx_ScreenTexture, quvfx_ScreenPos - refractOffset/ior." + channel + ")." + channel +
                 ";");
    }
    line("gl_FragColor.rgb = mix(refractColor,gl_FragColor.rgb,gl_FragColor.a);");
    line("gl_FragColor.a = 1.0;");
    line("END");
    sampler(*map, "RefractionMap");
}

void StandardComposition::lightMap()
{
    const MaxMap* map = roles.lightMap;
    if (!map)
        return;
    line("BEGIN FragmentHeader");
    line("#define QUVFX_HAVE_BAKED_LIGHTING");
    line("END");
    beginMaterial(90);
    property("Texture2D LightMap{i} { coordUnit " + unitText(*map) + " }");
    line("m.bakedLight = texture2D(LightMap{i},uvLightMap{i}).rgb * 2.0;");
    sampler(*map, "LightMap");
    line("END");
}

void StandardComposition::substitute(const MaxLibrary& library)
{
    const MaxMap* baseBump = roles.bumpUsesDetailCoords ? nullptr : roles.bump;
    const int base = library.baseCoordUnit >= 0
                         ? library.baseCoordUnit
                         : firstUnit({roles.diffuse, baseBump, roles.specular, roles.specularLevel, roles.gloss,
                                      roles.selfIllum, roles.displacement, roles.opacity, roles.tint},
                                     unitOffset);
    const int detail = library.detailCoordUnit >= 0
                           ? library.detailCoordUnit
                           : firstUnit({roles.diffuseDetail, roles.normalDetail, roles.specularDetail,
                                        roles.specularLevelDetail, roles.glossDetail, roles.opacityDetail},
                                       unitOffset);
    for (std::string* text : {&data->propertyText, &data->shaderText})
    {
        quv::replaceAll(*text, "{base}", std::to_string(base));
        quv::replaceAll(*text, "{detail}", std::to_string(detail));
        quv::replaceAll(*text, "{i}", suffix);
    }
}

MaxMaterial::EffectData* StandardComposition::compose(const MaxLibrary& library)
{
    displacement();
    bump();
    opacity();
    diffuse();
    diffuseDetail();
    selfIllumination();
    specular();
    specularLevel();
    glossiness();
    reflection();
    refraction();
    lightMap();
    substitute(library);
    return data.release();
}

} // namespace

MaxStandardMaterial::~MaxStandardMaterial() = default;

MaxMaterial::EffectData* MaxStandardMaterial::compose(const MaxLibrary& library, int unitOffset, int orderBase,
                                                       const std::string& suffix)
{
    return StandardComposition(*this, library, unitOffset, orderBase, suffix).compose(library);
}
