#include "effects/materials/MaxMap.h"

#include "platform/StringUtils.h"

#include <list>

void MaxMap::addLayer(MaxMap* layer)
{
    layers.emplace_back(layer);
}

void MaxMap::setVertexColorMap(MaxVertexColorMap* record)
{
    vertexColorMap = record;
}

void MaxMap::setNormalMap(MaxNormalMap* record)
{
    normalMap = record;
}

void MaxMap::setCubeMap(MaxCubeMap* record)
{
    cubeMap = record;
}

void MaxMap::setCompositeLayer(MaxCompositeLayer* record)
{
    compositeLayer = record;
}

bool MaxMap::hasTag(const std::string& tag) const
{
    if (!compositeLayer)
        return false;
    return quv::toLower(compositeLayer->name).find(tag) != std::string::npos;
}

bool MaxMap::hasAnyTag(const std::string& tagList) const
{
    std::list<std::string> tags;
    quv::split(tags, tagList, " ", -1);
    for (const std::string& tag : tags)
    {
        if (hasTag(tag))
            return true;
    }
    return false;
}

bool MaxMap::hasRimTag() const
{
    return hasTag("[rim]") || hasTag("[rim radial]");
}

std::vector<MaxMap*> MaxMap::candidates()
{
    std::vector<MaxMap*> all{this};
    for (const osg::ref_ptr<MaxMap>& layer : layers)
        all.push_back(layer.get());
    return all;
}

MaxMap* MaxMap::findTaggedLayer(const std::string& tagList)
{
    for (MaxMap* candidate : candidates())
    {
        if (candidate->hasAnyTag(tagList))
            return candidate;
    }
    return nullptr;
}

MaxMap* MaxMap::findUntaggedLayer(const std::string& tagList, unsigned index)
{
    for (MaxMap* candidate : candidates())
    {
        if (candidate->hasAnyTag(tagList))
            continue;
        if (index == 0)
            return candidate;
        --index;
    }
    return nullptr;
}

MaxMap* MaxMap::findDetailLayer(const std::string& tagList)
{
    if (MaxMap* detail = findTaggedLayer("[detail]"))
        return detail;
    return findUntaggedLayer(tagList, 1);
}

std::string MaxMap::channelLetter() const
{
    return monoFromAlpha ? "a" : "r";
}

bool MaxMap::hasGeneratedCoords() const
{
    return hasTag("[rim]") || hasTag("[rim radial]") || hasTag("[screen tile]") || mapping == "UVMAP_SPHERE_ENV" ||
           mapping == "UVMAP_CYL_ENV" || mapping == "UVMAP_SCREEN_ENV";
}

std::string MaxMap::textureDeclaration(const std::string& textureName, const std::string& coordText) const
{
    if (vertexColorMap)
        return std::string();
    if (cubeMap)
        return "TextureCube " + textureName + " {}";
    if (hasGeneratedCoords())
        return "Texture2D " + textureName + " { coordUnit -1 }";
    return "Texture2D " + textureName + " { coordUnit " + coordText + " }";
}

std::string MaxMap::sampleExpression(const std::string& textureName, int libraryFlags) const
{
    if (vertexColorMap)
        return "quvfx_VertexColor";
    if (cubeMap)
    {
        if (libraryFlags & 8)
            return "textureCube(" + textureName + ",quvfx_CubeReflect*vec3(1.0,-1.0,-1.0))";
        return "textureCube(" + textureName + ",quvfx_CubeReflect)";
    }
    std::string coords;
    if (hasTag("[screen tile]"))
        coords = "quvfx_ScreenTile(" + textureName + ")";
    else if (hasTag("[rim]"))
        coords = "quvfx_RimLinearFalloff";
    else if (hasTag("[rim radial]"))
        coords = "quvfx_RimRadialFalloff";
    else if (mapping == "UVMAP_SPHERE_ENV" || mapping == "UVMAP_CYL_ENV")
        coords = "quvfx_SphereReflect";
    else if (mapping == "UVMAP_SCREEN_ENV")
        coords = "quvfx_ScreenPos";
    else
        coords = "uv" + textureName;
    return "texture2D(" + textureName + "," + coords + ")";
}

std::string MaxMap::sampleRGB(const std::string& textureName, int libraryFlags) const
{
    return sampleExpression(textureName, libraryFlags) + ".rgb";
}

std::string MaxMap::sampleChannel(const std::string& textureName, int libraryFlags) const
{
    return sampleExpression(textureName, libraryFlags) + "." + channelLetter();
}
