#pragma once
// The map records of exported material descriptions, and the per-map pieces
// the material composers build effect text from: which layer of a slot plays
// which role (by the tags in composite layer names), the property line that
// declares the map's texture, and the GLSL expression that samples it.
//
// A map belongs to one texture unit, the unit of the model's state set that
// holds its texture. "VertexColor", "Normal", "Cube" and "CompositeLayer"
// lines of a description attach their record to the map of their unit.
// Records are read once and not changed afterwards.

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <string>
#include <vector>

// The map of that unit samples the interpolated vertex colour.
class MaxVertexColorMap : public osg::Referenced
{
public:
    int unit = -1;
    // Two numbers the description carries and nothing reads.
    int ignored0 = -1;
    int ignored1 = -1;
};

// The map of that unit is a tangent-space normal map.
class MaxNormalMap : public osg::Referenced
{
public:
    int unit = -1;
    float amount = 1.0f;
    int flipRed = 0;
    int flipGreen = 0;
    int swapRedGreen = 0;
    // Non-zero: sampled through the detail coordinate set.
    int useDetailCoords = 0;
};

// The map of that unit is a cube map.
class MaxCubeMap : public osg::Referenced
{
public:
    int unit = -1;
};

// The map of that unit is a layer of a composite map; its name carries the
// role tags ("[detail]", "[tint]", "[rim]", ...).
class MaxCompositeLayer : public osg::Referenced
{
public:
    int unit = -1;
    std::string name;
    float opacity = 1.0f;
    std::string blendMode;
};

class MaxMap : public osg::Referenced
{
public:
    // Appends a further map of the same slot.
    void addLayer(MaxMap* layer);
    // Each replaces the record of its kind (null removes it).
    void setVertexColorMap(MaxVertexColorMap* record);
    void setNormalMap(MaxNormalMap* record);
    void setCubeMap(MaxCubeMap* record);
    void setCompositeLayer(MaxCompositeLayer* record);

    // True when the composite layer's name, lower-cased, contains the tag;
    // false without a composite layer.
    bool hasTag(const std::string& tag) const;
    // True when the map carries any piece of the space-separated tag list
    // (an empty list is one empty piece, which every layer name contains).
    bool hasAnyTag(const std::string& tagList) const;
    // "[rim]" or "[rim radial]".
    bool hasRimTag() const;
    // The first candidate (this map, then its layers) that carries a tag of
    // the list; null when none does.
    MaxMap* findTaggedLayer(const std::string& tagList);
    // The candidate at the index among those carrying no tag of the list;
    // null when there are fewer.
    MaxMap* findUntaggedLayer(const std::string& tagList, unsigned index);
    // The "[detail]" layer, else the second candidate untagged by the list.
    MaxMap* findDetailLayer(const std::string& tagList);
    // This map followed by its layers.
    std::vector<MaxMap*> candidates();

    // "a" when single channels come from alpha, else "r".
    std::string channelLetter() const;
    // The effect property line declaring the texture (empty for a vertex
    // colour map); the coordinate text is the composer's coordinate set.
    std::string textureDeclaration(const std::string& textureName, const std::string& coordText) const;
    // The vec4 GLSL expression reading the map (library flag 8: cube maps
    // turned to the exporter's direction convention).
    std::string sampleExpression(const std::string& textureName, int libraryFlags) const;
    // The sample expression's ".rgb".
    std::string sampleRGB(const std::string& textureName, int libraryFlags) const;
    // The sample expression's single channel (see channelLetter).
    std::string sampleChannel(const std::string& textureName, int libraryFlags) const;

    std::string slot;
    int unit = -1;
    float amount = 1.0f;
    std::string mapping = "UVMAP_EXPLICIT";
    // Non-zero: single-channel reads take alpha instead of red.
    int monoFromAlpha = 0;
    osg::ref_ptr<MaxVertexColorMap> vertexColorMap;
    osg::ref_ptr<MaxNormalMap> normalMap;
    osg::ref_ptr<MaxCubeMap> cubeMap;
    osg::ref_ptr<MaxCompositeLayer> compositeLayer;
    // Further maps of the same slot, in reading order.
    std::vector<osg::ref_ptr<MaxMap>> layers;

private:
    // Sampled without texture coordinates of a unit (rim, screen, environment).
    bool hasGeneratedCoords() const;
};
