// Reading exported material descriptions into a material library.

#include "effects/materials/MaxBlendMaterial.h"
#include "effects/materials/MaxLibrary.h"

#include <osg/StateSet>
#include <osg/Texture2D>

#include <gtest/gtest.h>


namespace {

const std::string header = "# osgmaxexp material data\n";

osg::ref_ptr<MaxLibrary> newLibrary()
{
    return new MaxLibrary(nullptr, nullptr, 9);
}

TEST(MaxLibrary, TheTypeLineChoosesTheMaterialClass)
{
    struct Case
    {
        const char* text;
        bool made;
        bool blend;
    };
    const Case cases[] = {
        {"Name\tA\n", true, false},
        {"Type\tStandard\nName\tA\n", true, false},
        {"Type\tBlend\n", true, true},
        {"Type\tFoo\nName\tA\n", false, false},
        {"Type\tstandard\n", false, false},
        {"Type\nType\tBlend\n", true, true},
        {"Type\t\nType\tBlend\n", false, false},
        {"Type\tBlend\nType\tFoo\n", true, true},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<MaxLibrary> library = newLibrary();
        MaxMaterial* material = library->addMaterial(header + c.text);
        EXPECT_EQ(c.made, material != nullptr) << c.text;
        EXPECT_EQ(c.made ? 1u : 0u, library->materials.size()) << c.text;
        if (material)
        {
            EXPECT_EQ(c.blend, material->isBlend()) << c.text;
        }
    }
}

TEST(MaxLibrary, MalformedNumbersKeepTheDefaults)
{
    for (const char* level : {"SpecularLevel\n", "SpecularLevel\t\n", "SpecularLevel\tabc\n", "SpecularLevel\t0.5x\n"})
    {
        osg::ref_ptr<MaxLibrary> library = newLibrary();
        MaxMaterial* material = library->addMaterial(level);
        ASSERT_TRUE(material);
        EXPECT_FLOAT_EQ(1.0f, material->specularLevel) << level;
    }
    osg::ref_ptr<MaxLibrary> library = newLibrary();
    MaxMaterial* material = library->addMaterial("SpecularLevel\t0.25\r\nSelfIlluminationColorMode\t1\r"
                                                 "Map\tDiffuse\t0x10\nMap\tOpacity\t010\t0.5\tx\tUVMAP_SCREEN_ENV\t1\n");
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(0.25f, material->specularLevel);
    EXPECT_EQ(1, material->selfIllumColorMode);
    EXPECT_FLOAT_EQ(0.0f, material->selfIllumAmount);
    const MaxMap* diffuse = material->getMap("Diffuse");
    ASSERT_TRUE(diffuse);
    EXPECT_EQ(16, diffuse->unit);
    EXPECT_FLOAT_EQ(1.0f, diffuse->amount);
    EXPECT_EQ("UVMAP_EXPLICIT", diffuse->mapping);
    EXPECT_EQ(0, diffuse->monoFromAlpha);
    const MaxMap* opacity = material->getMap("Opacity");
    ASSERT_TRUE(opacity);
    EXPECT_EQ(8, opacity->unit);
    EXPECT_FLOAT_EQ(0.5f, opacity->amount);
    EXPECT_EQ("UVMAP_SCREEN_ENV", opacity->mapping);
    EXPECT_EQ(1, opacity->monoFromAlpha);
    EXPECT_EQ(2u, material->textureCount());
}

TEST(MaxLibrary, MapsGoByUnitAndBySlotAndRecordsFollowTheirMap)
{
    osg::ref_ptr<MaxLibrary> library = newLibrary();
    MaxMaterial* material = library->addMaterial(header +
                                                 "Normal\t2\t0.5\n"
                                                 "Map\tDiffuse\t1\n"
                                                 "Map\tDiffuse\t2\n"
                                                 "Map\tBump\t2\n"
                                                 "Normal\t2\t0.5\tx\t1\t0\t1\t1\n"
                                                 "Map\tDiffuse\t3\n"
                                                 "CompositeLayer\t3\tLayer [Detail]\t0.75\tMultiply\n"
                                                 "Cube\t1\n"
                                                 "VertexColor\t9\n");
    ASSERT_TRUE(material);
    ASSERT_EQ(3u, material->textureCount());
    MaxMap* diffuse = material->getMap("Diffuse");
    ASSERT_TRUE(diffuse);
    EXPECT_EQ(1, diffuse->unit);
    EXPECT_TRUE(diffuse->cubeMap);
    ASSERT_EQ(2u, diffuse->layers.size());
    EXPECT_EQ(2, diffuse->layers[0]->unit);
    EXPECT_EQ(3, diffuse->layers[1]->unit);
    // The Normal line before any Map of unit 2 was dropped; the later one
    // went to the later map of unit 2, the bump map.
    EXPECT_FALSE(diffuse->layers[0]->normalMap);
    MaxMap* bump = material->getMap("Bump");
    ASSERT_TRUE(bump);
    EXPECT_EQ(bump, material->mapsByUnit.at(2).get());
    ASSERT_TRUE(bump->normalMap);
    EXPECT_FLOAT_EQ(0.5f, bump->normalMap->amount);
    EXPECT_EQ(1, bump->normalMap->flipRed);
    EXPECT_EQ(0, bump->normalMap->flipGreen);
    EXPECT_EQ(1, bump->normalMap->swapRedGreen);
    EXPECT_EQ(1, bump->normalMap->useDetailCoords);
    ASSERT_TRUE(diffuse->layers[1]->compositeLayer);
    EXPECT_EQ("Layer [Detail]", diffuse->layers[1]->compositeLayer->name);
    EXPECT_FLOAT_EQ(0.75f, diffuse->layers[1]->compositeLayer->opacity);
    EXPECT_EQ("Multiply", diffuse->layers[1]->compositeLayer->blendMode);
    EXPECT_FALSE(material->getMap("Specular"));
}

TEST(MaxLibrary, UnitsOutsideTheTextureUnitsDropTheirLine)
{
    osg::ref_ptr<MaxLibrary> library = newLibrary();
    MaxMaterial* material = library->addMaterial(header +
                                                 "Map\tDiffuse\t0x7fffffff\n"
                                                 "Map\tOpacity\t256\n"
                                                 "Map\tSpecular\t-2\n"
                                                 "Map\tGlossiness\t255\n"
                                                 "Map\tBump\t-1\n"
                                                 "VertexColor\t-1\n"
                                                 "Normal\t-1\n"
                                                 "CompositeLayer\t0x7fffffff\t[tint]\n");
    ASSERT_TRUE(material);
    EXPECT_FALSE(material->getMap("Diffuse"));
    EXPECT_FALSE(material->getMap("Opacity"));
    EXPECT_FALSE(material->getMap("Specular"));
    ASSERT_TRUE(material->getMap("Glossiness"));
    MaxMap* bump = material->getMap("Bump");
    ASSERT_TRUE(bump);
    // Unit -1 stays: a vertex-colour map needs no texture unit.
    EXPECT_TRUE(bump->vertexColorMap);
    EXPECT_TRUE(bump->normalMap);
    EXPECT_EQ(2u, material->textureCount());
}

TEST(MaxLibrary, BlendLinesBelongToBlendMaterials)
{
    osg::ref_ptr<MaxLibrary> library = newLibrary();
    const std::string lines = "BlendMaterial\t1\tB\nBlendMaterial\t0\tA\nBlendMaterial\t1\tC\nBlendMixAmount\t0.25\n"
                              "Map\tBlend\t0\nName\tX\n";
    auto* blend = dynamic_cast<MaxBlendMaterial*>(library->addMaterial("Type\tBlend\n" + lines));
    ASSERT_TRUE(blend);
    EXPECT_EQ((std::map<int, std::string>{{0, "A"}, {1, "C"}}), blend->subMaterials);
    EXPECT_FLOAT_EQ(0.25f, blend->blendMixAmount);
    EXPECT_TRUE(blend->getMap("Blend"));
    EXPECT_EQ("X", blend->name);
    MaxMaterial* standard = library->addMaterial(lines);
    ASSERT_TRUE(standard);
    EXPECT_FALSE(standard->isBlend());
    EXPECT_EQ("X", standard->name);
}

TEST(MaxLibrary, FindMaterialByNameThenByTextureCount)
{
    osg::ref_ptr<MaxLibrary> library = newLibrary();
    MaxMaterial* one = library->addMaterial("Name\tM\nMap\tDiffuse\t0\nMap\tSpecular\t0\n");
    MaxMaterial* two = library->addMaterial("Name\tM\nMap\tDiffuse\t0\nMap\tSpecular\t1\n");
    MaxMaterial* other = library->addMaterial("Name\tN\n");
    ASSERT_TRUE(one && two && other);

    auto stateSet = [](const char* name, unsigned textures) {
        osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
        state->setName(name);
        for (unsigned unit = 0; unit < textures; ++unit)
            state->setTextureAttribute(unit * 2, new osg::Texture2D);
        return state;
    };
    EXPECT_EQ(two, library->findMaterial(stateSet("M", 2)));
    EXPECT_EQ(one, library->findMaterial(stateSet("M", 1)));
    EXPECT_EQ(one, library->findMaterial(stateSet("M", 3)));
    EXPECT_EQ(other, library->findMaterial(stateSet("N", 2)));
    EXPECT_EQ(nullptr, library->findMaterial(stateSet("Q", 1)));
    EXPECT_EQ(nullptr, library->findMaterial(nullptr));

    EXPECT_EQ(one, library->findOtherMaterial("M", nullptr));
    EXPECT_EQ(two, library->findOtherMaterial("M", one));
    EXPECT_EQ(one, library->findOtherMaterial("M", two));
    EXPECT_EQ(nullptr, library->findOtherMaterial("N", other));
    EXPECT_EQ(nullptr, library->findOtherMaterial("Q", nullptr));
}

} // namespace
