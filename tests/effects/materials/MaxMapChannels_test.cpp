// Role tags of composite layers, and how each map is declared and sampled.

#include "effects/materials/MaxMap.h"

#include <gtest/gtest.h>

namespace {

osg::ref_ptr<MaxMap> newMap(int unit, const char* layerName = nullptr)
{
    osg::ref_ptr<MaxMap> map = new MaxMap;
    map->unit = unit;
    if (layerName)
    {
        osg::ref_ptr<MaxCompositeLayer> layer = new MaxCompositeLayer;
        layer->unit = unit;
        layer->name = layerName;
        map->setCompositeLayer(layer.get());
    }
    return map;
}

TEST(MaxMapTags, TagsAreFoundInTheLowerCasedLayerName)
{
    struct Case
    {
        const char* layerName; // null: no composite layer
        const char* tags;
        bool carries;
    };
    const Case cases[] = {
        {"Glow [RIM]", "[rim]", true},
        {"[rim radial]", "[rim]", false},
        {"[rim radial]", "[rim radial]", true},
        {"[rim radial]", "[rim] [rim radial]", true}, // through the piece "[rim"
        {"x[Detail]y", "[tint] [detail]", true},
        {"plain", "[tint] [detail]", false},
        {"plain", "", true},
        {nullptr, "", false},
        {nullptr, "[rim]", false},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<MaxMap> map = newMap(0, c.layerName);
        EXPECT_EQ(c.carries, map->hasAnyTag(c.tags)) << (c.layerName ? c.layerName : "(none)") << " / " << c.tags;
    }
    EXPECT_TRUE(newMap(0, "A [Rim Radial]")->hasRimTag());
    EXPECT_TRUE(newMap(0, "[rim]")->hasRimTag());
    EXPECT_FALSE(newMap(0, "[screen tile]")->hasRimTag());
    EXPECT_FALSE(newMap(0)->hasRimTag());
}

TEST(MaxMapTags, LayersAreChosenByTagAndIndex)
{
    // Slot map tagged, then an untagged layer without a record, a tint
    // layer, a layer without a record and an untagged layer with one.
    osg::ref_ptr<MaxMap> slot = newMap(0, "[detail]");
    osg::ref_ptr<MaxMap> bare1 = newMap(1);
    osg::ref_ptr<MaxMap> tint = newMap(2, "[tint]");
    osg::ref_ptr<MaxMap> bare3 = newMap(3);
    osg::ref_ptr<MaxMap> named = newMap(4, "named");
    for (MaxMap* layer : {bare1.get(), tint.get(), bare3.get(), named.get()})
        slot->addLayer(layer);

    EXPECT_EQ(bare1.get(), slot->findUntaggedLayer("[detail]", 0)); // index 0 can be a layer
    EXPECT_EQ(tint.get(), slot->findUntaggedLayer("[detail]", 1));
    EXPECT_EQ(named.get(), slot->findUntaggedLayer("[detail] [tint]", 2));
    EXPECT_EQ(nullptr, slot->findUntaggedLayer("[detail] [tint]", 3));
    // An empty list counts every map with a composite layer as tagged.
    EXPECT_EQ(bare3.get(), slot->findUntaggedLayer("", 1));
    EXPECT_EQ(nullptr, slot->findUntaggedLayer("", 2));
    EXPECT_EQ(slot.get(), slot->findTaggedLayer("[detail]"));
    EXPECT_EQ(tint.get(), slot->findTaggedLayer("[tint]"));
    EXPECT_EQ(nullptr, slot->findTaggedLayer("[falloff]"));
    EXPECT_EQ(slot.get(), slot->findDetailLayer(""));

    osg::ref_ptr<MaxMap> untagged = newMap(0);
    untagged->addLayer(newMap(1, "[tint]"));
    untagged->addLayer(bare1.get());
    EXPECT_EQ(bare1.get(), untagged->findDetailLayer("[tint]"));
    EXPECT_EQ(nullptr, newMap(0)->findDetailLayer(""));
}

TEST(MaxMapSampling, DeclarationAndSampleFollowRecordsTagsAndMapping)
{
    struct Case
    {
        const char* what;
        const char* layerName;
        const char* mapping;
        bool vertexColor;
        bool cube;
        int flags;
        const char* declaration;
        const char* sample;
    };
    const Case cases[] = {
        {"explicit", nullptr, "UVMAP_EXPLICIT", false, false, 0, "Texture2D D{i} { coordUnit {base} }",
         "texture2D(D{i},uvD{i})"},
        {"unknown mapping", nullptr, "UVMAP_OTHER", false, false, 0, "Texture2D D{i} { coordUnit {base} }",
         "texture2D(D{i},uvD{i})"},
        {"vertex colour", nullptr, "UVMAP_EXPLICIT", true, false, 0, "", "quvfx_VertexColor"},
        {"vertex colour and cube", nullptr, "UVMAP_EXPLICIT", true, true, 8, "", "quvfx_VertexColor"},
        {"cube", nullptr, "UVMAP_EXPLICIT", false, true, 0, "TextureCube D{i} {}",
         "textureCube(D{i},quvfx_CubeReflect)"},
        {"cube, flag 8", nullptr, "UVMAP_EXPLICIT", false, true, 9, "TextureCube D{i} {}",
         "textureCube(D{i},quvfx_CubeReflect*vec3(1.0,-1.0,-1.0))"},
        {"cube with [rim]", "[rim]", "UVMAP_EXPLICIT", false, true, 0, "TextureCube D{i} {}",
         "textureCube(D{i},quvfx_CubeReflect)"},
        {"screen tile", "[Screen Tile]", "UVMAP_SPHERE_ENV", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_ScreenTile(D{i}))"},
        {"rim", "[RIM]", "UVMAP_EXPLICIT", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_RimLinearFalloff)"},
        {"rim radial", "[rim radial]", "UVMAP_EXPLICIT", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_RimRadialFalloff)"},
        {"sphere", "[detail]", "UVMAP_SPHERE_ENV", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_SphereReflect)"},
        {"cylinder", nullptr, "UVMAP_CYL_ENV", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_SphereReflect)"},
        {"screen", nullptr, "UVMAP_SCREEN_ENV", false, false, 0, "Texture2D D{i} { coordUnit -1 }",
         "texture2D(D{i},quvfx_ScreenPos)"},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<MaxMap> map = newMap(2, c.layerName);
        map->mapping = c.mapping;
        if (c.vertexColor)
            map->setVertexColorMap(new MaxVertexColorMap);
        if (c.cube)
            map->setCubeMap(new MaxCubeMap);
        EXPECT_EQ(c.declaration, map->textureDeclaration("D{i}", "{base}")) << c.what;
        EXPECT_EQ(c.sample, map->sampleExpression("D{i}", c.flags)) << c.what;
        EXPECT_EQ(std::string(c.sample) + ".rgb", map->sampleRGB("D{i}", c.flags)) << c.what;
        EXPECT_EQ(std::string(c.sample) + ".r", map->sampleChannel("D{i}", c.flags)) << c.what;
    }
    osg::ref_ptr<MaxMap> alpha = newMap(0);
    alpha->monoFromAlpha = 1;
    EXPECT_EQ("a", alpha->channelLetter());
    EXPECT_EQ("texture2D(M,uvM).a", alpha->sampleChannel("M", 0));
    EXPECT_EQ("Texture2D M { coordUnit 3 }", alpha->textureDeclaration("M", "3"));
}

} // namespace
