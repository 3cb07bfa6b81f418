#include "effects/materials/MaxMaterial.h"

#include "effects/language/DescriptionTokens.h"

namespace {

// Units come from model files and are added to unit offsets later: a unit
// beyond what any texture unit can be would overflow there, so its line goes.
bool isUsableUnit(int unit)
{
    return unit >= -1 && unit <= 255;
}

} // namespace

const char* const maxGeneratedEffectName = "3ds Max Generated";

MaxMaterial::~MaxMaterial() = default;

MaxMap* MaxMaterial::getMap(const std::string& slot) const
{
    auto found = mapsBySlot.find(slot);
    return found == mapsBySlot.end() ? nullptr : found->second.get();
}

MaxMap* MaxMaterial::mapOfUnit(int unit) const
{
    auto found = mapsByUnit.find(unit);
    return found == mapsByUnit.end() ? nullptr : found->second.get();
}

void MaxMaterial::addMap(quv::DescriptionTokens& tokens)
{
    osg::ref_ptr<MaxMap> map = new MaxMap;
    map->slot = tokens.nextToken();
    map->unit = tokens.nextInt(-1);
    map->amount = tokens.nextFloat(1.0f);
    tokens.nextToken();
    map->mapping = tokens.nextToken("UVMAP_EXPLICIT");
    map->monoFromAlpha = tokens.nextInt(0);
    if (!isUsableUnit(map->unit))
        return;
    mapsByUnit[map->unit] = map;
    auto slot = mapsBySlot.find(map->slot);
    if (slot == mapsBySlot.end())
        mapsBySlot.emplace(map->slot, map);
    else
        slot->second->addLayer(map.get());
}

void MaxMaterial::parseLine(const std::string& keyword, quv::DescriptionTokens& tokens)
{
    if (keyword == "Map")
    {
        addMap(tokens);
    }
    else if (keyword == "Name")
    {
        name = tokens.nextToken();
    }
    else if (keyword == "VertexColor")
    {
        osg::ref_ptr<MaxVertexColorMap> record = new MaxVertexColorMap;
        record->unit = tokens.nextInt(-1);
        record->ignored0 = tokens.nextInt(-1);
        record->ignored1 = tokens.nextInt(-1);
        if (MaxMap* map = mapOfUnit(record->unit))
            map->setVertexColorMap(record.get());
    }
    else if (keyword == "Normal")
    {
        osg::ref_ptr<MaxNormalMap> record = new MaxNormalMap;
        record->unit = tokens.nextInt(-1);
        record->amount = tokens.nextFloat(1.0f);
        tokens.nextToken();
        record->flipRed = tokens.nextInt(0);
        record->flipGreen = tokens.nextInt(0);
        record->swapRedGreen = tokens.nextInt(0);
        record->useDetailCoords = tokens.nextInt(0);
        if (MaxMap* map = mapOfUnit(record->unit))
            map->setNormalMap(record.get());
    }
    else if (keyword == "Cube")
    {
        osg::ref_ptr<MaxCubeMap> record = new MaxCubeMap;
        record->unit = tokens.nextInt(-1);
        if (MaxMap* map = mapOfUnit(record->unit))
            map->setCubeMap(record.get());
    }
    else if (keyword == "CompositeLayer")
    {
        osg::ref_ptr<MaxCompositeLayer> record = new MaxCompositeLayer;
        record->unit = tokens.nextInt(-1);
        record->name = tokens.nextToken();
        record->opacity = tokens.nextFloat(1.0f);
        record->blendMode = tokens.nextToken();
        if (MaxMap* map = mapOfUnit(record->unit))
            map->setCompositeLayer(record.get());
    }
    else if (keyword == "SelfIlluminationColorMode")
    {
        selfIllumColorMode = tokens.nextInt(0);
        selfIllumAmount = tokens.nextFloat(0.0f);
    }
    else if (keyword == "SpecularLevel")
    {
        specularLevel = tokens.nextFloat(1.0f);
    }
}

MaxMaterial::ComposeResult* MaxMaterial::getComposeResult(const MaxLibrary& library)
{
    if (composeResult)
        return composeResult.get();
    osg::ref_ptr<EffectData> data = compose(library, 0, 0, std::string());
    if (!data)
        return nullptr;
    composeResult = new ComposeResult;
    composeResult->transparent = data->transparent;
    composeResult->effectText = maxEffectText(*data);
    composeResult->uniforms = data->uniforms;
    composeResult->clampUnits = data->clampUnits;
    return composeResult.get();
}

std::string maxEffectText(const MaxMaterial::EffectData& data)
{
    return std::string("Effect \"") + maxGeneratedEffectName + "\" {\n" + data.propertyText + "\nShader {\n" +
           data.shaderText + "\n}\n}\n";
}
