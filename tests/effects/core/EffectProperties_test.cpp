// Typed effect properties: the uniforms and textures they make and the
// header units that declare them.

#include "effects/core/Effect.h"

#include "tests/effects/core/EffectTexts.h"
#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An effect with the given lines as its body.
osg::ref_ptr<quvfx::Effect> readEffectBody(const std::string& body)
{
    return quvtest::readEffect("Effect {\n" + body + "\n}\n");
}

std::vector<std::pair<std::string, std::string>> unitsOf(const quvfx::Effect& effect)
{
    std::vector<std::pair<std::string, std::string>> units;
    for (const osg::ref_ptr<quvfx::ShaderUnit>& unit : effect.units)
        units.emplace_back(unit->getName(), unit->code);
    return units;
}

std::vector<float> floatsOf(const osg::Uniform& uniform)
{
    const osg::FloatArray* array = uniform.getFloatArray();
    return array ? std::vector<float>(array->begin(), array->end()) : std::vector<float>();
}

std::vector<int> intsOf(const osg::Uniform& uniform)
{
    const osg::IntArray* array = uniform.getIntArray();
    return array ? std::vector<int>(array->begin(), array->end()) : std::vector<int>();
}

TEST(EffectProperties, ValuePropertiesBecomeDeclaredUniforms)
{
    const auto effect = readEffectBody("Float FinalAlpha { value 1.0 }");
    ASSERT_TRUE(effect.valid());
    const std::string declaration = "uniform float FinalAlpha;";
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"VertexHeader", declaration},
                                                                 {"FragmentHeader", declaration},
                                                                 {"GeometryHeader", declaration}}),
              unitsOf(*effect));
    const osg::Uniform* alpha = effect->getProperty("FinalAlpha");
    ASSERT_NE(nullptr, alpha);
    EXPECT_EQ(osg::Uniform::FLOAT, alpha->getType());
    EXPECT_EQ(std::vector<float>{1.0f}, floatsOf(*alpha));
    EXPECT_EQ(nullptr, effect->getProperty("Missing"));
}

TEST(EffectProperties, ValueCountsPickScalarsAndVectors)
{
    struct Case
    {
        const char* block;
        osg::Uniform::Type type;
        const char* glsl;
        std::vector<float> floats;
        std::vector<int> ints;
    };
    const Case cases[] = {
        {"Float P { value 1 1 1 1 }", osg::Uniform::FLOAT_VEC4, "vec4", {1, 1, 1, 1}, {}},
        {"Float P { value 1 2 3 4 5 }", osg::Uniform::FLOAT_VEC4, "vec4", {1, 2, 3, 4}, {}},
        {"Float P { value 1 x 2 }", osg::Uniform::FLOAT, "float", {1}, {}},
        {"Float P { value 0.5 2 }", osg::Uniform::FLOAT_VEC2, "vec2", {0.5f, 2}, {}},
        {"Float P { }", osg::Uniform::FLOAT, "float", {0}, {}},
        {"Int P { value 3 -4 5 }", osg::Uniform::INT_VEC3, "ivec3", {}, {3, -4, 5}},
        {"Int P { value 2.7 }", osg::Uniform::INT, "int", {}, {2}},
        {"Bool P { value true }", osg::Uniform::BOOL, "bool", {}, {0}},
        {"Bool P { value 2 0 }", osg::Uniform::BOOL_VEC2, "bvec2", {}, {1, 0}},
        {"Matrix2 P { value 1 2 3 4 }", osg::Uniform::FLOAT_MAT2, "mat2", {1, 2, 3, 4}, {}},
        {"Matrix3 P { value 1 2 3 4 5 6 7 8 }", osg::Uniform::FLOAT_MAT3, "mat3", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}},
        {"Matrix3 P { value 1 2 3 4 5 6 7 8 9 }", osg::Uniform::FLOAT_MAT3, "mat3", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"Matrix4 P { }", osg::Uniform::FLOAT_MAT4, "mat4", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {}},
    };
    for (const Case& c : cases)
    {
        const auto effect = readEffectBody(c.block);
        const osg::Uniform* uniform = effect->getProperty("P");
        ASSERT_NE(nullptr, uniform) << c.block;
        EXPECT_EQ(c.type, uniform->getType()) << c.block;
        EXPECT_EQ(c.floats, floatsOf(*uniform)) << c.block;
        EXPECT_EQ(c.ints, intsOf(*uniform)) << c.block;
        ASSERT_EQ(3u, effect->units.size()) << c.block;
        EXPECT_EQ(std::string("uniform ") + c.glsl + " P;", effect->units[0]->code) << c.block;
    }
}

TEST(EffectProperties, ALaterPropertyOfANameReplacesTheUniformButKeepsBothDeclarations)
{
    const auto effect = readEffectBody("Float P { value 1 }\nInt P { value 2 }\nFloat { value 3 }");
    EXPECT_EQ(osg::Uniform::INT, effect->getProperty("P")->getType());
    EXPECT_EQ(1u, effect->uniforms.size());
    EXPECT_EQ(6u, effect->units.size());
}

TEST(EffectProperties, TexturesDeclareTheirCoordinatesAndSamplers)
{
    struct Case
    {
        const char* block;
        std::vector<std::pair<std::string, std::string>> units;
        int unit;
        int coordUnit;
    };
    const Case cases[] = {
        {"Texture2D Diffuse { }",
         {{"VertexHeader", "#define uvDiffuse quvfx_TexCoord0\n"},
          {"FragmentHeader", "#define uvDiffuse quvfx_TexCoord0\nuniform sampler2D Diffuse;\n"}},
         -1,
         0},
        {"Texture2D Diffuse { unit 2; coordUnit 9 modify }",
         {{"FragmentHeader", "#define QUVFX_TEXCOORD7_MODIFY\n"},
          {"VertexHeader", "#define uvDiffuse quvfx_TexCoord7\n"},
          {"FragmentHeader", "#define uvDiffuse quvfx_TexCoord7\nuniform sampler2D Diffuse;\n"}},
         2,
         7},
        {"Texture2DShadow Shadow { unit 5 }", {{"FragmentHeader", "uniform sampler2DShadow Shadow;\n"}}, 5, -1},
        {"Texture2DShadow Shadow { coordUnit 1 }",
         {{"VertexHeader", "#define uvShadow quvfx_TexCoord1\n"},
          {"FragmentHeader", "#define uvShadow quvfx_TexCoord1\nuniform sampler2DShadow Shadow;\n"}},
         -1,
         1},
        {"TextureCube Env { coordUnit 3 modify }",
         {{"FragmentHeader", "uniform samplerCube Env;\n#define uvEnv quvfx_TexCoord3\n"}},
         -1,
         3},
        {"TextureCube Env { unit 1 }", {{"FragmentHeader", "uniform samplerCube Env;\n"}}, 1, -1},
    };
    for (const Case& c : cases)
    {
        const auto effect = readEffectBody(c.block);
        EXPECT_EQ(c.units, unitsOf(*effect)) << c.block;
        ASSERT_EQ(1u, effect->textures.size()) << c.block;
        const quvfx::Effect::TextureProperty& property = *effect->textures.begin()->second;
        EXPECT_EQ(c.unit, property.unit) << c.block;
        EXPECT_EQ(c.coordUnit, property.coordUnit) << c.block;
        EXPECT_EQ(nullptr, property.texture.get()) << c.block;
        ASSERT_TRUE(property.sampler.valid()) << c.block;
        EXPECT_EQ(effect->textures.begin()->first, property.sampler->getName()) << c.block;
        EXPECT_EQ(osg::Uniform::INT, property.sampler->getType()) << c.block;
        EXPECT_EQ(std::vector<int>{c.unit}, intsOf(*property.sampler)) << c.block;
        EXPECT_EQ(nullptr, effect->getProperty(effect->textures.begin()->first)) << c.block;
    }
}

TEST(EffectProperties, ColoursBecomeOnePixelTextures)
{
    struct Case
    {
        const char* block;
        GLenum format;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"Texture2D T { color 1 0.5 0 }", GL_RGB, {255, 128, 0}},
        {"Texture2D T { color 2 -1 0 0.5 9 }", GL_RGBA, {255, 0, 0, 128}},
        {"Texture2DShadow T { color 0.25 0.25 0.25 }", GL_RGB, {64, 64, 64}},
        {"TextureCube T { color 0 0 1 1; file \"ignored.png\" }", GL_RGBA, {0, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        const auto effect = readEffectBody(c.block);
        const osg::Texture* texture = effect->textures.at("T")->texture.get();
        ASSERT_NE(nullptr, texture) << c.block;
        ASSERT_GE(texture->getNumImages(), 1u) << c.block;
        for (unsigned i = 0; i < texture->getNumImages(); ++i)
        {
            const osg::Image* image = texture->getImage(i);
            ASSERT_NE(nullptr, image) << c.block;
            EXPECT_EQ(1, image->s());
            EXPECT_EQ(c.format, image->getPixelFormat()) << c.block;
            EXPECT_EQ(c.bytes, std::vector<unsigned char>(image->data(), image->data() + c.bytes.size())) << c.block;
        }
        EXPECT_EQ(osg::Texture::REPEAT, texture->getWrap(osg::Texture::WRAP_S));
        EXPECT_EQ(osg::Texture::NEAREST, texture->getFilter(osg::Texture::MIN_FILTER));
        EXPECT_EQ(std::string(c.block).find("Shadow") != std::string::npos, texture->getShadowComparison());
    }
    EXPECT_EQ(6u, readEffectBody("TextureCube T { color 1 1 1 }")->textures.at("T")->texture->getNumImages());
    EXPECT_EQ(nullptr, readEffectBody("Texture2D T { color 1 1 }")->textures.at("T")->texture.get());
}

TEST(EffectProperties, AReadableFileWinsOverTheColour)
{
    quvtest::TempDir folder;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE);
    std::fill(image->data(), image->data() + 6, 10);
    const std::string file = folder.file("two.rgb");
    ASSERT_TRUE(osgDB::writeImageFile(*image, file));

    const auto fromFile =
        readEffectBody("Texture2D T {\nfile \"" + file + "\"\nwrap Repeat\nfilter nearest\ncolor 1 1 1\n}");
    const osg::Texture* texture = fromFile->textures.at("T")->texture.get();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(2, texture->getImage(0)->s());
    EXPECT_FALSE(texture->getResizeNonPowerOfTwoHint());
    EXPECT_EQ(osg::Texture::REPEAT, texture->getWrap(osg::Texture::WRAP_T));
    EXPECT_EQ(osg::Texture::NEAREST, texture->getFilter(osg::Texture::MIN_FILTER));

    const auto defaults = readEffectBody("Texture2D T { file \"" + file + "\" }");
    texture = defaults->textures.at("T")->texture.get();
    EXPECT_EQ(osg::Texture::CLAMP_TO_EDGE, texture->getWrap(osg::Texture::WRAP_R));
    EXPECT_EQ(osg::Texture::LINEAR_MIPMAP_LINEAR, texture->getFilter(osg::Texture::MIN_FILTER));
    EXPECT_EQ(osg::Texture::LINEAR, texture->getFilter(osg::Texture::MAG_FILTER));

    const auto missing = readEffectBody("Texture2D T { file \"" + folder.file("none.rgb") + "\"; color 0 1 0 }");
    texture = missing->textures.at("T")->texture.get();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(1, texture->getImage(0)->s());
    EXPECT_EQ(255, texture->getImage(0)->data()[1]);
}

TEST(EffectProperties, SetTextureReplacesOnlyAnExistingTexture)
{
    const auto effect = readEffectBody("Texture2D T { color 1 1 1 }");
    osg::ref_ptr<osg::Texture2D> replacement = new osg::Texture2D;
    EXPECT_TRUE(effect->setTexture("T", replacement.get()));
    EXPECT_EQ(replacement.get(), effect->textures.at("T")->texture.get());
    EXPECT_TRUE(effect->setTexture("T", nullptr));
    EXPECT_EQ(nullptr, effect->textures.at("T")->texture.get());
    EXPECT_FALSE(effect->setTexture("Missing", replacement.get()));
}

} // namespace
