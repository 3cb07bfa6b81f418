// A light's effect is built from "fx/lighting.quvfx" by its kind, projected
// texture and baking, and its cull callback puts it with the light's OpenGL
// light on the root state of every cull pass. Checked through a lighting file
// whose templates and data sets leave markers in the effect.

#include "effects/builtin/ApplyLightEffectCallback.h"
#include "effects/builtin/DepthMapTechnique.h"
#include "effects/builtin/Light.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/ShaderUnit.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "tests/effects/builtin/EffectFilesOnPath.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Light>
#include <osg/LightSource>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgUtil/CullVisitor>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

#include <cmath>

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
    "TextureCube quvfx_LightTexture{number} { }\nEND\nBEGIN Code\npoint texture\nEND\n}\n"
    "TemplateData DepthShadow2D {\nBEGIN Properties\nTexture2DShadow quvfx_LightShadowMap{number} { }\n"
    "Matrix4 quvfx_LightShadowMatrix{number} { }\nEND\nBEGIN Code\nshadow 2D\nEND\n}\n"
    "TemplateData DepthShadowCube {\nBEGIN Properties\nTextureCube quvfx_LightShadowMap{number} { }\n"
    "Float quvfx_LightShadowRange{number} { value 1000 }\nEND\nBEGIN Code\nshadow cube\nEND\n}\n";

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

    // A cone of 90 degrees is a half space: the projection stops at 170
    // degrees, where twice the cut-off would squeeze every direction into
    // the texture's centre. A direction 80 degrees off the axis lands
    // between the centre and the edge.
    light->setSpotCutoff(90.0f);
    companion()->updateTextureMatrix();
    EXPECT_EQ(osg::Matrixd::perspective(170.0, 1.0, 0.1, 1.0) * osg::Matrixd::translate(1.0, 1.0, 1.0) *
                  osg::Matrixd::scale(0.5, 0.5, 0.5),
              matrix->getMatrix());
    const double off = osg::DegreesToRadians(80.0);
    const osg::Vec4d mapped = osg::Vec4d(std::sin(off), 0.0, -std::cos(off), 1.0) * matrix->getMatrix();
    EXPECT_NEAR(0.5 + 0.5 * std::tan(off) / std::tan(osg::DegreesToRadians(85.0)), mapped.x() / mapped.w(), 1e-6);

    // Taking the texture away takes the projection with it.
    companion()->setTexture(nullptr);
    EXPECT_EQ("SpotLight 0 false quvfx_AddLight(light);\n\n", code());
    EXPECT_EQ(nullptr, companion()->getTextureMatrixCallback());
}

TEST_F(MarkedLightingFile, ShadowMode1AddsTheShadowDataSetOfTheKindAndATechnique)
{
    makeSpot(30.0f);
    light->setLightNum(1);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    companion()->setEnabled(true);
    companion()->setTexture(texture.get());
    companion()->setShadowMode(1);
    EXPECT_EQ("SpotLight 1 false quvfx_AddLight(light);\nspot texture\nshadow 2D\n\n", code());
    const auto* technique = dynamic_cast<quvshadow::DepthMapTechnique*>(companion()->getShadowTechnique());
    ASSERT_NE(nullptr, technique);
    EXPECT_EQ("Light1.ShadowMap", technique->getName());
    EXPECT_EQ(0x20u, technique->getCastMask());
    EXPECT_EQ(2048, technique->getShadowSize());
    EXPECT_TRUE(technique->getEnabled());
    EXPECT_TRUE(technique->getRebuildNeeded());
    EXPECT_EQ(light.get(), technique->getLight());
    EXPECT_EQ(companion()->getEffectAttribute()->effect.get(), technique->getEffect());
    EXPECT_EQ(technique, companion()->getEffectCallback()->getTechnique());

    // The technique follows the switches and the size.
    companion()->setEnabled(false);
    EXPECT_FALSE(technique->getEnabled());
    companion()->setShadowSize(256);
    EXPECT_EQ(256, technique->getShadowSize());

    // A point light takes the cube map's data set.
    light->setSpotCutoff(180.0f);
    companion()->checkLightType();
    EXPECT_EQ("PointLight 1 false quvfx_AddLight(light);\nshadow cube\n\n", code());
    EXPECT_EQ(companion()->getEffectAttribute()->effect.get(), technique->getEffect());

    // Mode 0 lets go of the technique and the data set.
    companion()->setShadowMode(0);
    EXPECT_EQ(nullptr, companion()->getShadowTechnique());
    EXPECT_EQ(nullptr, companion()->getEffectCallback()->getTechnique());
    EXPECT_EQ("PointLight 1 false quvfx_AddLight(light);\n\n", code());
}

TEST_F(MarkedLightingFile, AnInvalidShadowModeLeavesTheLightUnshadowed)
{
    companion()->setShadowMode(1);
    quvtest::NotifyCapture log(osg::WARN);
    companion()->setShadowMode(2);
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Invalid shadow mode (2)"}, log.lines());
    EXPECT_EQ(0, companion()->getShadowMode());
    EXPECT_EQ(nullptr, companion()->getShadowTechnique());
    EXPECT_FALSE(light->getUserDataContainer() && light->getUserDataContainer()->getUserObject("quvfx.light.shadow_mode"));
    EXPECT_EQ("DirectionalLight 0 false quvfx_AddLight(light);\n\n", code());
}

TEST_F(MarkedLightingFile, AShadowSizeBeyondTheGraphicsLimitIsClampedWithAWarning)
{
    osg::ref_ptr<QuvOptions> saved = QuvEngineState::get().options;
    QuvEngineState::get().options = new QuvOptions;
    QuvEngineState::get().options->setInt("gl.max_texture_size", 16384);
    QuvEngineState::get().options->setInt("gl.max_cube_map_texture_size", 8192);
    struct Case
    {
        const char* what;
        float cutoff;
        int size;
        int expected;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"spot, beyond", 30.0f, 1000000, 16384,
         {"** WARNING: Shadow size 1000000 exceeds the graphics limit 16384, using 16384"}},
        {"spot, at the limit", 30.0f, 16384, 16384, {}},
        {"point, beyond the cube limit", 180.0f, 16384, 8192,
         {"** WARNING: Shadow size 16384 exceeds the graphics limit 8192, using 8192"}},
        {"0 becomes 1", 30.0f, 0, 1, {}},
        {"1 stays", 30.0f, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        makeSpot(c.cutoff);
        _companion = nullptr;
        light->setUserDataContainer(nullptr);
        quvtest::NotifyCapture log(osg::WARN);
        companion()->setShadowSize(c.size);
        EXPECT_EQ(c.expected, companion()->getShadowSize()) << c.what;
        EXPECT_EQ(c.log, log.lines()) << c.what;
        int stored = 0;
        EXPECT_TRUE(light->getUserValue("quvfx.light.shadow_size", stored)) << c.what;
        EXPECT_EQ(c.expected, stored) << c.what;
    }
    // 2048 is the default: nothing is stored for it.
    companion()->setShadowSize(2048);
    EXPECT_EQ(nullptr, light->getUserDataContainer()->getUserObject("quvfx.light.shadow_size"));
    QuvEngineState::get().options = saved;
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
    companion()->setShadowMode(1);
    _companion = nullptr;
    EXPECT_TRUE(companion()->getBaked());
    EXPECT_EQ(512, companion()->getShadowSize());
    EXPECT_EQ(1, companion()->getShadowMode());
    EXPECT_EQ("SpotLight 0 true quvfx_AddBakedLight(light);\nspot texture\nshadow 2D\n\n", code());
    ASSERT_NE(nullptr, companion()->getShadowTechnique());
    EXPECT_EQ(512, companion()->getShadowTechnique()->getShadowSize());

    // The plain settings travel through a scene file with the light.
    const std::string file = folder.file("light.osgt");
    ASSERT_TRUE(osgDB::writeObjectFile(*light, file));
    osg::ref_ptr<osg::Light> read = dynamic_cast<osg::Light*>(osgDB::readRefObjectFile(file).get());
    ASSERT_TRUE(read.valid());
    osg::ref_ptr<osg::LightSource> readSource = new osg::LightSource;
    readSource->setLight(read.get());
    osg::ref_ptr<quvfx::Light> loaded = new quvfx::Light(read.get(), readSource.get());
    EXPECT_TRUE(loaded->getBaked());
    EXPECT_EQ(512, loaded->getShadowSize());
    EXPECT_EQ(1, loaded->getShadowMode());
    EXPECT_NE(nullptr, loaded->getShadowTechnique());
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
    // Switched off, it forces its light off for the pass and puts no effect,
    // so that a model switching that light on is not lit by what the light
    // left in the context.
    Cull later;
    (*callback)(source.get(), later.visitor.get());
    ASSERT_NE(nullptr, later.rootState());
    EXPECT_EQ(osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE, later.rootState()->getMode(GL_LIGHT2));
    EXPECT_EQ(nullptr, later.rootState()->getAttribute(attribute->getType()));
    // A shining light of the same number wins, culled before or after it.
    osg::ref_ptr<quvfx::ApplyLightEffectCallback> shining = new quvfx::ApplyLightEffectCallback(2);
    for (bool shiningFirst : {true, false})
    {
        Cull both;
        if (shiningFirst)
            (*shining)(source.get(), both.visitor.get());
        (*callback)(source.get(), both.visitor.get());
        if (!shiningFirst)
            (*shining)(source.get(), both.visitor.get());
        EXPECT_EQ(osg::StateAttribute::ON, both.rootState()->getMode(GL_LIGHT2)) << shiningFirst;
    }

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
        int shadowMode;
    };
    const Case cases[] = {
        {"directional", {0, 1, 0, 0}, 180.0f, nullptr, false, 0},
        {"directional baked", {0, 1, 0, 0}, 180.0f, nullptr, true, 0},
        {"directional shadowed", {0, 1, 0, 0}, 180.0f, nullptr, false, 1},
        {"spot", {0, 1, 0, 1}, 30.0f, nullptr, false, 0},
        {"spot projecting", {0, 1, 0, 1}, 30.0f, new osg::Texture2D, false, 0},
        {"spot projecting shadowed", {0, 1, 0, 1}, 30.0f, new osg::Texture2D, false, 1},
        {"point", {0, 1, 0, 1}, 180.0f, nullptr, false, 0},
        {"point projecting", {0, 1, 0, 1}, 180.0f, new osg::TextureCubeMap, true, 0},
        {"point projecting shadowed", {0, 1, 0, 1}, 180.0f, new osg::TextureCubeMap, true, 1},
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
        companion->setShadowMode(c.shadowMode);
        const quvfx::EffectAttribute* attribute = companion->getEffectAttribute();
        ASSERT_NE(nullptr, attribute) << c.what;
        EXPECT_EQ("Light5", attribute->effect->typeName) << c.what;
        const std::string code = quvtest::effectCode(attribute->effect.get(), "Lighting");
        EXPECT_NE(std::string::npos, code.find("gl_LightSource[5]")) << c.what;
        EXPECT_NE(std::string::npos, code.find(c.baked ? "quvfx_AddBakedLight(light);" : "quvfx_AddLight(light);"))
            << c.what;
        if (c.texture)
        {
            EXPECT_EQ(c.texture.get(), attribute->effect->textures.at("quvfx_LightTexture5")->texture.get()) << c.what;
        }
        const quvfx::Effect& effect = *attribute->effect;
        EXPECT_EQ(c.shadowMode == 1, effect.textures.count("quvfx_LightShadowMap5") == 1) << c.what;
        const bool point = c.cutoff >= 180.0f && c.position.w() != 0.0f;
        EXPECT_EQ(c.shadowMode == 1 && !point, effect.getProperty("quvfx_LightShadowMatrix5") != nullptr) << c.what;
        const osg::Uniform* range = effect.getProperty("quvfx_LightShadowRange5");
        EXPECT_EQ(c.shadowMode == 1 && point, range != nullptr) << c.what;
        float value = 0.0f;
        if (range)
        {
            EXPECT_TRUE(range->get(value) && value == 1000.0f) << c.what;
        }
    }
}

} // namespace
