// Standard and blend materials composed into effect text, uniforms and clamp
// units. The longer texts are kept in golden/ (set QUV_UPDATE_GOLDEN=1 to
// write them anew, then read the difference before committing it).

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/materials/MaxBlendMaterial.h"
#include "effects/materials/MaxLibrary.h"
#include "platform/StringUtils.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const std::string goldenDir = QUV_TEST_SOURCE_DIR "/effects/materials/golden/";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the golden file, or writes it when asked to.
void expectGolden(const std::string& name, const std::string& text)
{
    const std::string path = goldenDir + name + ".quvfx";
    if (std::getenv("QUV_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(readFile(path), text) << name;
}

// "name=value" for each uniform, in order; ints and floats.
std::vector<std::string> uniformList(const MaxMaterial::EffectData& data)
{
    std::vector<std::string> list;
    for (const osg::ref_ptr<osg::Uniform>& uniform : data.uniforms)
    {
        std::ostringstream entry;
        entry << uniform->getName() << "=";
        int i = 0;
        float f = 0.0f;
        if (uniform->getType() == osg::Uniform::INT && uniform->get(i))
            entry << i;
        else if (uniform->getType() == osg::Uniform::FLOAT && uniform->get(f))
            entry << f << "f";
        else
            entry << "?";
        list.push_back(entry.str());
    }
    return list;
}

struct Composed
{
    osg::ref_ptr<MaxLibrary> library;
    osg::ref_ptr<MaxMaterial::EffectData> data;
};

// The last description of the list composed at the top level.
Composed compose(const std::vector<std::string>& descriptions, int flags = 0)
{
    Composed result;
    result.library = new MaxLibrary(nullptr, nullptr, flags);
    MaxMaterial* material = nullptr;
    for (const std::string& description : descriptions)
        material = result.library->addMaterial(description);
    if (material)
        result.data = material->compose(*result.library, 0, 0, std::string());
    return result;
}

const char* const plainShader = "BEGIN Material 20\n"
                                "m.alpha = gl_FrontMaterial.diffuse.a;\n"
                                "END\n"
                                "BEGIN Material 20\n"
                                "m.diffuse = gl_FrontMaterial.diffuse.rgb;\n"
                                "END\n"
                                "BEGIN Material 40\n"
                                "END\n"
                                "BEGIN Material 50\n"
                                "m.specular = gl_FrontMaterial.specular.rgb;\n"
                                "END\n"
                                "BEGIN Material 70\n"
                                "m.shininess = gl_FrontMaterial.shininess;\n"
                                "END\n";

TEST(MaxStandardComposition, AMaterialWithoutMapsReadsTheFixedMaterial)
{
    for (int flags : {0, 2, 4, 8})
    {
        Composed composed = compose({"Name\tA\nSpecularLevel\t0.5\nSelfIlluminationColorMode\t0\t-1\n"}, flags);
        ASSERT_TRUE(composed.data);
        EXPECT_EQ(plainShader, composed.data->shaderText) << flags;
        EXPECT_EQ("", composed.data->propertyText);
        EXPECT_TRUE(composed.data->uniforms.empty());
        EXPECT_TRUE(composed.data->clampUnits.empty());
        EXPECT_FALSE(composed.data->transparent);
    }
    Composed vertexColor = compose({"Name\tA\n"}, 1);
    std::string expected = plainShader;
    quv::replaceAll(expected, "gl_FrontMaterial.diffuse", "quvfx_VertexColor");
    EXPECT_EQ(expected, vertexColor.data->shaderText);
}

TEST(MaxStandardComposition, SelfIlluminationByColourModeAndAmount)
{
    struct Case
    {
        const char* line;
        const char* section;
        std::vector<std::string> uniforms;
    };
    const Case cases[] = {
        {"SelfIlluminationColorMode\t1\t0.5\n", "m.emission += gl_FrontMaterial.emission.rgb;\n", {}},
        {"SelfIlluminationColorMode\t0\t0.5\n", "m.emission += m.diffuse * GlowMapAmount;\n", {"GlowMapAmount=0.5f"}},
        {"SelfIlluminationColorMode\t0\t0\n", "", {}},
        {"Map\tSelf-Illumination\t1\nSelfIlluminationColorMode\t1\t0.5\n",
         "m.emission += texture2D(GlowMap,uvGlowMap).rgb;\n", {"GlowMap=1"}},
        {"Map\tSelf-Illumination\t1\n", "m.emission += m.diffuse * texture2D(GlowMap,uvGlowMap).r;\n", {"GlowMap=1"}},
    };
    for (const Case& c : cases)
    {
        Composed composed = compose({c.line});
        ASSERT_TRUE(composed.data);
        const std::string section = std::string("BEGIN Material 40\n") + c.section + "END\n";
        EXPECT_NE(std::string::npos, composed.data->shaderText.find(section)) << c.line << composed.data->shaderText;
        EXPECT_EQ(c.uniforms, uniformList(*composed.data)) << c.line;
    }
}

TEST(MaxStandardComposition, DiffuseSpecularAndLevel)
{
    const std::string maps = "Map\tDiffuse\t0\nMap\tSpecular\t1\t0.7\n";
    Composed withLevel = compose({maps + "SpecularLevel\t0.5\n"});
    ASSERT_TRUE(withLevel.data);
    expectGolden("diffuse_highlight_level", maxEffectText(*withLevel.data));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=0", "SpecularMap=1", "SpecularLevel=0.5f"}),
              uniformList(*withLevel.data));

    // No specular map: the level has nothing to scale. A level map replaces the constant.
    Composed noSpecular = compose({"Map\tDiffuse\t0\nSpecularLevel\t0.5\n"});
    EXPECT_EQ(std::string::npos, noSpecular.data->shaderText.find("SpecularLevel"));
    Composed levelMap = compose({maps + "Map\tSpecular Level\t2\t1\tx\tUVMAP_EXPLICIT\t1\nSpecularLevel\t0.5\n"});
    EXPECT_NE(std::string::npos, levelMap.data->shaderText.find(
                                     "BEGIN Material 60\nm.specular *= texture2D(SpecularLevelMap,uvSpecularLevelMap).a;\n"
                                     "END\n"));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=0", "SpecularMap=1", "SpecularLevelMap=2"}),
              uniformList(*levelMap.data));
}

TEST(MaxStandardComposition, ReflectionOnItsOwnUnitWithItsFalloffClamped)
{
    Composed composed = compose({"Map\tDiffuse\t0\nMap\tReflection\t3\t0.4\nMap\tReflection\t4\n"
                                 "CompositeLayer\t4\tRamp [Falloff]\n"});
    ASSERT_TRUE(composed.data);
    expectGolden("reflection_falloff", maxEffectText(*composed.data));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=0", "ReflectionFalloffMap=4", "ReflectionMapAmount=0.4f",
                                        "ReflectionMap=3"}),
              uniformList(*composed.data));
    EXPECT_EQ(std::set<int>{4}, composed.data->clampUnits);
}

TEST(MaxStandardComposition, NormalMapAmountsBelowOneMixTowardsTheSurface)
{
    const std::string bump = "Map\tDiffuse\t0\nMap\tBump\t1\t0.3\n";
    Composed almost = compose({bump + "Normal\t1\t0.999\n"});
    expectGolden("normal_amount_0999", maxEffectText(*almost.data));
    EXPECT_EQ((std::vector<std::string>{"NormalMapAmount=0.999f", "NormalMap=1", "DiffuseMap=0"}),
              uniformList(*almost.data));
    Composed whole = compose({bump + "Normal\t1\t1.0\t\t1\t1\t1\n"});
    expectGolden("normal_amount_1", maxEffectText(*whole.data));
    EXPECT_EQ((std::vector<std::string>{"NormalMap=1", "DiffuseMap=0"}), uniformList(*whole.data));
    // A plain bump map has no record, so its amount never mixes.
    Composed plain = compose({bump});
    EXPECT_EQ(std::string::npos, plain.data->shaderText.find("mix("));
    EXPECT_NE(std::string::npos, plain.data->shaderText.find("m.normal = (quvfx_SampleBumpMap(NormalMap,uvNormalMap));"));
}

TEST(MaxStandardComposition, TintAndDetailLayersOfTheDiffuseSlot)
{
    Composed tintOnly = compose({"Map\tDiffuse\t0\nCompositeLayer\t0\tA [Tint]\t1\n"});
    EXPECT_NE(std::string::npos, tintOnly.data->shaderText.find(
                                     "m.diffuse = texture2D(DiffuseMap,uvDiffuseMap).rgb;\n"
                                     "m.diffuse = quvfx_BlendNormal(m.diffuse,gl_FrontMaterial.diffuse.rgb);\n"));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=0"}), uniformList(*tintOnly.data));

    Composed layered = compose({"Map\tDiffuse\t2\nMap\tDiffuse\t0\nCompositeLayer\t0\t[tint]\t1\tMultiply\n"
                                "Map\tDiffuse\t1\nCompositeLayer\t1\tFine [detail]\t0.5\tOverlay\n"});
    const std::string& shader = layered.data->shaderText;
    EXPECT_NE(std::string::npos,
              shader.find("float tintAmount = texture2D(TintMap,uvTintMap).r;\n"
                          "m.diffuse = mix(m.diffuse,quvfx_BlendMultiply(m.diffuse,gl_FrontMaterial.diffuse.rgb),"
                          "tintAmount);\n"))
        << shader;
    EXPECT_NE(std::string::npos,
              shader.find("BEGIN Material 30\nvec4 detailColor = texture2D(DetailMap,uvDetailMap);\n"
                          "m.diffuse = mix(m.diffuse,quvfx_BlendOverlay(m.diffuse,detailColor.rgb),"
                          "detailColor.a*DetailMapAmount);\nEND\n"))
        << shader;
    EXPECT_EQ("Texture2D DiffuseMap { coordUnit 2 }\nTexture2D TintMap { coordUnit 2 }\n"
              "Texture2D DetailMap { coordUnit 1 }\nFloat DetailMapAmount { value 1.0 }\n",
              layered.data->propertyText);
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=2", "TintMap=0", "DetailMapAmount=0.5f", "DetailMap=1"}),
              uniformList(*layered.data));
}

TEST(MaxStandardComposition, DiffuseAlphaUnderFlagTwoAndOpacityMaps)
{
    Composed alpha = compose({"Map\tDiffuse\t0\n"}, 2);
    EXPECT_NE(std::string::npos, alpha.data->shaderText.find("vec4 diffuseColor = texture2D(DiffuseMap,uvDiffuseMap);\n"
                                                             "m.diffuse = diffuseColor.rgb;\n"
                                                             "m.alpha *= diffuseColor.a;\n"));
    EXPECT_FALSE(alpha.data->transparent);
    Composed opacity = compose({"Map\tDiffuse\t0\nMap\tOpacity\t1\n"}, 2);
    EXPECT_EQ(std::string::npos, opacity.data->shaderText.find("diffuseColor"));
    EXPECT_NE(std::string::npos, opacity.data->shaderText.find("m.alpha *= texture2D(OpacityMap,uvOpacityMap).r;\n"));
    EXPECT_TRUE(opacity.data->transparent);
}

TEST(MaxStandardComposition, RimMapsAreClampedAndCoordinateSetsFollowTheLibrary)
{
    Composed rim = compose({"Map\tSelf-Illumination\t2\nCompositeLayer\t2\tEdge [rim]\n"
                            "Map\tSelf-Illumination\t3\nCompositeLayer\t3\t[rim radial]\n"});
    EXPECT_EQ(std::set<int>({2, 3}), rim.data->clampUnits);
    EXPECT_EQ("Texture2D RimMap { coordUnit -1 }\nTexture2D RimRadialMap { coordUnit -1 }\n", rim.data->propertyText);
    EXPECT_NE(std::string::npos, rim.data->shaderText.find("vec3 rimRadialColor = "
                                                           "texture2D(RimRadialMap,quvfx_RimRadialFalloff).rgb;\n"));

    osg::ref_ptr<MaxLibrary> library = new MaxLibrary(nullptr, nullptr, 0);
    library->baseCoordUnit = 0;
    library->detailCoordUnit = 1;
    MaxMaterial* material = library->addMaterial("Map\tDiffuse\t5\nMap\tDiffuse\t6\nCompositeLayer\t6\t[detail]\n");
    osg::ref_ptr<MaxMaterial::EffectData> fixed = material->compose(*library, 2, 100, "7");
    EXPECT_EQ("Texture2D DiffuseMap7 { coordUnit 0 }\nTexture2D DetailMap7 { coordUnit 1 }\n"
              "Float DetailMapAmount7 { value 1.0 }\n",
              fixed->propertyText);
    EXPECT_NE(std::string::npos, fixed->shaderText.find("BEGIN Material 130\n"));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap7=7", "DetailMapAmount7=1f", "DetailMap7=8"}), uniformList(*fixed));
}

TEST(MaxBlendComposition, BlendExpressionsByModeName)
{
    EXPECT_EQ("mix(m.diffuse,quvfx_BlendMultiply(m.diffuse,gl_FrontMaterial.diffuse.rgb),tintAmount)",
              maxBlendExpression("m.diffuse", "gl_FrontMaterial.diffuse.rgb", "tintAmount", "Multiply"));
    EXPECT_EQ("quvfx_BlendNormal(b,l)", maxBlendExpression("b", "l", "", "multiply"));
    EXPECT_EQ("quvfx_BlendNormal(b,l)", maxBlendExpression("b", "l", "", ""));
    EXPECT_EQ("quvfx_BlendAdd(b,l)", maxBlendExpression("b", "l", "", "Addition"));
    EXPECT_EQ("quvfx_BlendLuminosity(b,l)", maxBlendExpression("b", "l", "", "Value"));
    EXPECT_EQ("quvfx_BlendSpotlightBlend(b,l)", maxBlendExpression("b", "l", "", "Spotlight Blend"));
}

TEST(MaxBlendComposition, AConstantMixOfTwoMaterials)
{
    Composed composed = compose({"Name\tA\nMap\tDiffuse\t0\n", "Name\tB\nMap\tSpecular\t0\nSpecularLevel\t0.5\n",
                                 "Type\tBlend\nName\tX\nBlendMaterial\t0\tA\nBlendMaterial\t1\tB\nBlendMixAmount\t0.25\n"});
    ASSERT_TRUE(composed.data);
    expectGolden("blend_mix", maxEffectText(*composed.data));
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap0=0", "SpecularMap1=1", "SpecularLevel1=0.5f", "BlendMixAmount=0.25f"}),
              uniformList(*composed.data));
}

TEST(MaxBlendComposition, AMaskMovesTheSubMaterialsUp)
{
    Composed composed = compose({"Name\tA\nMap\tDiffuse\t0\nMap\tOpacity\t1\n", "Name\tB\nMap\tDiffuse\t0\n",
                                 "Type\tBlend\nName\tX\nBlendMaterial\t0\tA\nBlendMaterial\t1\tB\n"
                                 "Map\tBlend\t0\t1\tx\tUVMAP_EXPLICIT\t1\nCompositeLayer\t0\t[rim]\n"});
    ASSERT_TRUE(composed.data);
    expectGolden("blend_mask", maxEffectText(*composed.data));
    EXPECT_EQ((std::vector<std::string>{"OpacityMap0=2", "DiffuseMap0=1", "DiffuseMap1=3", "BlendMap=0"}),
              uniformList(*composed.data));
    EXPECT_TRUE(composed.data->transparent);
    EXPECT_EQ(std::set<int>{0}, composed.data->clampUnits);
}

TEST(MaxBlendComposition, OneFoundSubMaterialComposesAlone)
{
    const std::string sub = "Name\tA\nMap\tDiffuse\t0\n";
    Composed alone = compose({sub});
    Composed shifted = compose({sub, "Type\tBlend\nName\tX\nBlendMaterial\t0\tA\nBlendMaterial\t1\tMissing\n"
                                     "Map\tBlend\t4\n"});
    EXPECT_EQ(alone.data->shaderText, shifted.data->shaderText);
    EXPECT_EQ("Texture2D DiffuseMap { coordUnit 1 }\n", shifted.data->propertyText);
    EXPECT_EQ((std::vector<std::string>{"DiffuseMap=1"}), uniformList(*shifted.data));
    // Only the blend itself carries the name: it is passed over.
    Composed self = compose({"Type\tBlend\nName\tX\nBlendMaterial\t0\tX\n"});
    EXPECT_EQ("", self.data->shaderText);
    EXPECT_TRUE(self.data->uniforms.empty());
}

TEST(MaxBlendComposition, BlendsInsideBlendsAreLeftOutWithOneWarning)
{
    const std::string a = "Name\tA\nMap\tDiffuse\t0\n";
    struct Case
    {
        const char* what;
        std::vector<std::string> descriptions;
        std::string warning;
    };
    const Case cases[] = {
        {"cycle",
         {a, "Type\tBlend\nName\tY\nBlendMaterial\t0\tX\nBlendMaterial\t1\tA\n",
          "Type\tBlend\nName\tX\nBlendMaterial\t0\tA\nBlendMaterial\t1\tY\n"},
         "** WARNING: Blend material 'X' ignores the blend material 'Y' as its sub-material 1"},
        {"one name",
         {a, "Type\tBlend\nName\tX\nBlendMaterial\t0\tX\n", "Type\tBlend\nName\tX\nBlendMaterial\t0\tX\nBlendMaterial\t1\tA\n"},
         "** WARNING: Blend material 'X' ignores the blend material 'X' as its sub-material 0"},
        {"nested",
         {a, "Type\tBlend\nName\tN\nBlendMaterial\t0\tA\nBlendMaterial\t1\tA\n",
          "Type\tBlend\nName\tX\nBlendMaterial\t0\tN\nBlendMaterial\t1\tA\n"},
         "** WARNING: Blend material 'X' ignores the blend material 'N' as its sub-material 0"},
    };
    Composed alone = compose({a});
    for (const Case& c : cases)
    {
        quvtest::NotifyCapture log(osg::WARN);
        Composed composed = compose(c.descriptions);
        ASSERT_TRUE(composed.data) << c.what;
        EXPECT_EQ(std::vector<std::string>{c.warning}, log.lines()) << c.what;
        EXPECT_EQ(alone.data->shaderText, composed.data->shaderText) << c.what;
    }
}

TEST(MaxComposition, GoldenTextsLoadAsEffects)
{
    for (const char* name : {"diffuse_highlight_level", "reflection_falloff", "normal_amount_0999", "normal_amount_1",
                             "blend_mix", "blend_mask"})
    {
        quvtest::NotifyCapture log(osg::WARN);
        osg::ref_ptr<quvfx::EffectAttribute> attribute =
            quvfx::createEffectAttribute(readFile(goldenDir + name + ".quvfx"));
        EXPECT_TRUE(attribute) << name;
        EXPECT_TRUE(log.lines().empty()) << name << ": " << log.text();
    }
}

} // namespace
