// A light's effect is built from "fx/lighting.quvfx" by its kind, projected
// texture and baking, and its cull callback puts it with the light's OpenGL
// light on the root state of every cull pass. Checked through a lighting file
// whose templates and data sets leave markers in the effect.

#include "effects/builtin/ApplyLightEffectCallback.h"
#include "effects/builtin/Light.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/ShaderUnit.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "tests/effects/builtin/EffectFilesOnPath.h"
#include "tests/support/TempDir.h"

#include <osg/Light>
#include <osg/LightSource>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osgUtil/CullVisitor>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

namespace {

std::string markedTemplate(const char* name)
{
    return std::string("Template ") + name + " {\nBEGIN_DATA\nEffect {\nType TestLight{number}\n<Properties>\n"
           "Shader {\nRequireMode Lighting\nBEGIN Lighting\n" + name +
           " {number} {bakedLight} {addLight}\n<Code>\nEND\n}\n}\nEND_DATA\n}\n";
}

const std::string kMarkedLightingFile =
    markedTemplate("DirectionalLight") + markedTemplate("SpotLight") + markedTemplate("PointLight") +
    "TemplateData SpotLightTexture {\nBEGIN Properties\nMatrix4 quvfx_LightMatrix{number} { }\n"
    "Texture2D quvfx_LightTexture{number} { coordUnit -1 }\nEND\nBEGIN Code\nspot texture\nEND\n}\n"
    "TemplateData PointLightTexture {\nBEGIN Properties\nMatrix4 quvfx_LightMatrix{number} { }\n"
    "TextureCube quvfx_LightTexture{number} { }\nEND\nBEGIN Code\npoint texture\nEND\n}\n";

class MarkedLightingFile : public ::testing::Test
{
protected:
    MarkedLightingFile()
        : _write(folder.write("fx/lighting.quvfx", kMarkedLightingFile)), path(folder.path()),
          source(new osg::LightSource), light(new osg::Light)
    {
        source->setLight(light.get());
    }

    // The companion of the test's light, made after the light is set up.
    quvfx::Light* companion()
    {
        if (!_companion)
            _companion = new quvfx::Light(light.get(), source.get());
        return _companion.get();
    }

    std::string code() const
    {
        const quvfx::EffectAttribute* attribute = _companion->getEffectAttribute();
        return attribute ? quvtest::effectCode(attribute->effect.get(), "Lighting") : std::string();
    }

    void makeSpot(float cutoff)
    {
        light->setPosition(osg::Vec4(0, 0, 0, 1));
        light->setSpotCutoff(cutoff);
    }

    quvtest::TempDir folder;
    std::string _write;
    quvtest::DataPathFirst path;
    osg::ref_ptr<osg::LightSource> source;
    osg::ref_ptr<osg::Light> light;
    osg::ref_ptr<quvfx::Light> _companion;
};

TEST_F(MarkedLightingFile, TheTemplateSeesTheLightNumberBakingAndAddCall)
{
    light->setLightNum(3);
    companion();
    EXPECT_EQ("DirectionalLight 3 false quvfx_AddLight(light);\n\n", code());
    EXPECT_EQ(0, companion()->getLightKind());
    EXPECT_EQ("TestLight3", _companion->getEffectAttribute()->effect->typeName);

    companion()->setBaked(true);
    EXPECT_EQ("DirectionalLight 3 true quvfx_AddBakedLight(light);\n\n", code());
    EXPECT_EQ(3, companion()->getEffectCallback()->getLightNumber());
}

TEST_F(MarkedLightingFile, ASpotWithA2DTextureProjectsItAlongItsCone)
{
    makeSpot(30.0f);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    companion()->setTexture(texture.get());
    EXPECT_EQ("SpotLight 0 false quvfx_AddLight(light);\nspot texture\n\n", code());
    EXPECT_EQ(osg::Texture::CLAMP_TO_BORDER, texture->getWrap(osg::Texture::WRAP_S));
    EXPECT_EQ(osg::Texture::CLAMP_TO_BORDER, texture->getWrap(osg::Texture::WRAP_T));
    EXPECT_EQ(osg::Vec4d(0, 0, 0, 1), texture->getBorderColor());

    const quvfx::EffectAttribute* attribute = companion()->getEffectAttribute();
    EXPECT_EQ(texture.get(), attribute->effect->textures.at("quvfx_LightTexture0")->texture.get());
    quvosg::MatrixUniformUpdateCallback* matrix = companion()->getTextureMatrixCallback();
    ASSERT_NE(nullptr, matrix);
    EXPECT_EQ(1, matrix->invert);
    EXPECT_EQ(1u, matrix->getUniforms().count(attribute->effect->getProperty("quvfx_LightMatrix0")));
    const osg::Matrixd expected = osg::Matrixd::perspective(60.0, 1.0, 0.1, 1.0) *
                                  osg::Matrixd::translate(1.0, 1.0, 1.0) * osg::Matrixd::scale(0.5, 0.5, 0.5);
    EXPECT_EQ(expected, matrix->getMatrix());

    // A wider cone widens the projection.
    light->setSpotCutoff(45.0f);
    companion()->updateTextureMatrix();
    EXPECT_EQ(osg::Matrixd::perspective(90.0, 1.0, 0.1, 1.0) * osg::Matrixd::translate(1.0, 1.0, 1.0) *
                  osg::Matrixd::scale(0.5, 0.5, 0.5),
              matrix->getMatrix());

    // Taking the texture away takes the projection with it.
    companion()->setTexture(nullptr);
    EXPECT_EQ("SpotLight 0 false quvfx_AddLight(light);\n\n", code());
    EXPECT_EQ(nullptr, companion()->getTextureMatrixCallback());
}

TEST_F(MarkedLightingFile, ATextureOfTheWrongTargetIsKeptUnused)
{
    struct Case
    {
        const char* what;
        osg::Vec4 position;
        float cutoff;
        osg::ref_ptr<osg::Texture> texture;
        std::string code;
    };
    const Case cases[] = {
        {"point light, 2D texture", {0, 0, 0, 1}, 180.0f, new osg::Texture2D, "PointLight 0 false quvfx_AddLight(light);\n\n"},
        {"spot light, cube map", {0, 0, 0, 1}, 30.0f, new osg::TextureCubeMap, "SpotLight 0 false quvfx_AddLight(light);\n\n"},
        {"directional light, 2D texture", {0, 1, 0, 0}, 180.0f, new osg::Texture2D,
         "DirectionalLight 0 false quvfx_AddLight(light);\n\n"},
        {"point light, cube map", {0, 0, 0, 1}, 180.0f, new osg::TextureCubeMap,
         "PointLight 0 false quvfx_AddLight(light);\npoint texture\n\n"},
    };
    for (const Case& c : cases)
    {
        light->setPosition(c.position);
        light->setSpotCutoff(c.cutoff);
        _companion = nullptr;
        companion()->setTexture(c.texture.get());
        EXPECT_EQ(c.code, code()) << c.what;
        EXPECT_EQ(c.texture.get(), companion()->getTexture()) << c.what;
        const bool projected = c.code.find("texture") != std::string::npos;
        EXPECT_EQ(projected, companion()->getTextureMatrixCallback() != nullptr) << c.what;
    }
    // The point light's cube map is turned upside down.
    EXPECT_EQ(osg::Matrixd::perspective(90.0, 1.0, 0.1, 1.0) * osg::Matrixd::scale(1.0, -1.0, 1.0),
              companion()->getTextureMatrixCallback()->getMatrix());
}

TEST_F(MarkedLightingFile, AKindChangeSwitchesTheTemplate)
{
    light->setPosition(osg::Vec4(0, 1, 0, 0));
    companion();
    EXPECT_EQ("DirectionalLight 0 false quvfx_AddLight(light);\n\n", code());
    light->setPosition(osg::Vec4(0, 1, 0, 1));
    light->setSpotCutoff(45.0f);
    companion()->checkLightType();
    EXPECT_EQ(1, companion()->getLightKind());
    EXPECT_EQ("SpotLight 0 false quvfx_AddLight(light);\n\n", code());
}

TEST_F(MarkedLightingFile, SettingsStoredOnTheLightComeBackInANewCompanion)
{
    makeSpot(30.0f);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    companion()->setBaked(true);
    companion()->setTexture(texture.get());
    companion()->setShadowSize(512);
    _companion = nullptr;
    EXPECT_TRUE(companion()->getBaked());
    EXPECT_EQ(512, companion()->getShadowSize());
    EXPECT_EQ("SpotLight 0 true quvfx_AddBakedLight(light);\nspot texture\n\n", code());
}

// A cull visitor with a root state graph of its own.
struct Cull
{
    Cull() : visitor(new osgUtil::CullVisitor), root(new osgUtil::StateGraph) { visitor->setStateGraph(root.get()); }
    const osg::StateSet* rootState() const { return root->getStateSet(); }

    osg::ref_ptr<osgUtil::CullVisitor> visitor;
    osg::ref_ptr<osgUtil::StateGraph> root;
};

TEST_F(MarkedLightingFile, TheCullCallbackLightsTheWholePassWhileTheLightIsEnabled)
{
    light->setLightNum(2);
    companion()->setEnabled(true);
    quvfx::ApplyLightEffectCallback* callback = companion()->getEffectCallback();
    EXPECT_EQ(callback, source->getCullCallback());
    EXPECT_TRUE(callback->getEnabled());

    Cull cull;
    (*callback)(source.get(), cull.visitor.get());
    ASSERT_NE(nullptr, cull.rootState());
    EXPECT_EQ(osg::StateAttribute::ON, cull.rootState()->getMode(GL_LIGHT2));
    const quvfx::EffectAttribute* attribute = companion()->getEffectAttribute();
    ASSERT_NE(nullptr, attribute);
    EXPECT_EQ(attribute, cull.rootState()->getAttribute(attribute->getType()));

    companion()->setEnabled(false);
    EXPECT_FALSE(callback->getEnabled());
    Cull later;
    (*callback)(source.get(), later.visitor.get());
    EXPECT_EQ(nullptr, later.rootState());

    // Other traversals pass through without touching anything.
    companion()->setEnabled(true);
    osg::NodeVisitor update(osg::NodeVisitor::UPDATE_VISITOR, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    (*callback)(source.get(), &update);

    // The companion leaves the source without its callbacks.
    _companion = nullptr;
    EXPECT_EQ(nullptr, source->getCullCallback());
}

TEST(LightingFile, EveryTemplateAndTextureCombinationOfTheInstalledFileGivesAnEffect)
{
    quvtest::DataPathFirst path(quvtest::sourceResources());
    struct Case
    {
        const char* what;
        osg::Vec4 position;
        float cutoff;
        osg::ref_ptr<osg::Texture> texture;
        bool baked;
    };
    const Case cases[] = {
        {"directional", {0, 1, 0, 0}, 180.0f, nullptr, false},
        {"directional baked", {0, 1, 0, 0}, 180.0f, nullptr, true},
        {"spot", {0, 1, 0, 1}, 30.0f, nullptr, false},
        {"spot projecting", {0, 1, 0, 1}, 30.0f, new osg::Texture2D, false},
        {"point", {0, 1, 0, 1}, 180.0f, nullptr, false},
        {"point projecting", {0, 1, 0, 1}, 180.0f, new osg::TextureCubeMap, true},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        osg::ref_ptr<osg::Light> light = new osg::Light(5);
        light->setPosition(c.position);
        light->setSpotCutoff(c.cutoff);
        osg::ref_ptr<quvfx::Light> companion = new quvfx::Light(light.get(), source.get());
        companion->setBaked(c.baked);
        companion->setTexture(c.texture.get());
        const quvfx::EffectAttribute* attribute = companion->getEffectAttribute();
        ASSERT_NE(nullptr, attribute) << c.what;
        EXPECT_EQ("Light5", attribute->effect->typeName) << c.what;
        const std::string code = quvtest::effectCode(attribute->effect.get(), "Lighting");
        EXPECT_NE(std::string::npos, code.find("gl_LightSource[5]")) << c.what;
        EXPECT_NE(std::string::npos, code.find(c.baked ? "quvfx_AddBakedLight(light);" : "quvfx_AddLight(light);"))
            << c.what;
        if (c.texture)
            EXPECT_EQ(c.texture.get(), attribute->effect->textures.at("quvfx_LightTexture5")->texture.get()) << c.what;
    }
}

} // namespace
