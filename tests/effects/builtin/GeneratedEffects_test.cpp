// The lighting-model effect's text, and the hardware skinning effect switched
// on and off on Cal3D sub-meshes.

#include "effects/builtin/GeneratedEffects.h"
#include "effects/builtin/HardwareSkinningEffect.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "render/quvosg/HardwareSkinningAttribute.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <gtest/gtest.h>

namespace {

TEST(LightingModelEffect, DiffuseAndSpecularModelsGiveTheirLines)
{
    EXPECT_EQ("Effect {\n"
              "Type LightingModel\n"
              "Shader {\n"
              "    RequireMode Lighting\n"
              "    BEGIN DiffuseModel\n"
              "    float diffuse = dot(l.direction, m.normal) * l.attenuation * 0.5 + 0.5;\n"
              "    diffuse *= diffuse;\n"
              "    g.diffuse += l.color * diffuse;\n"
              "    END\n"
              "    BEGIN SpecularModel\n"
              "    END\n"
              "}\n"
              "}\n",
              lightingModelEffectText(1, 3));
    EXPECT_EQ("Effect {\n"
              "Type LightingModel\n"
              "Shader {\n"
              "    RequireMode Lighting\n"
              "    BEGIN DiffuseModel\n"
              "    float diffuse = max(dot(l.direction, m.normal) * l.attenuation, 0.0);\n"
              "    g.diffuse += l.color * diffuse;\n"
              "    END\n"
              "    BEGIN SpecularModel\n"
              "    g.specular +=  l.attenuation * l.color * "
              "max(0.0,pow(max(0.0,dot(m.normal,normalize(l.direction + viewDir))),m.shininess));\n"
              "    END\n"
              "}\n"
              "}\n",
              lightingModelEffectText(0, 1));
    EXPECT_NE(std::string::npos, lightingModelEffectText(2, 2).find(
                                     "    g.specular +=  l.attenuation * l.color * "
                                     "max(0.0,pow(max(0.0,dot(reflect(-l.direction,m.normal),viewDir)),m.shininess));\n"));

    quvtest::NotifyCapture log(osg::WARN);
    for (int diffuse : {0, 1})
        for (int specular : {0, 1, 2, 3})
        {
            osg::ref_ptr<quvfx::Effect> effect = createLightingModelEffect(diffuse, specular);
            ASSERT_TRUE(effect) << diffuse << " " << specular;
            EXPECT_EQ(quvfx::Effect::getTypeID("LightingModel", false), effect->typeId);
        }
    // Each call reads a new effect.
    osg::ref_ptr<quvfx::Effect> one = createLightingModelEffect(0, 0);
    osg::ref_ptr<quvfx::Effect> two = createLightingModelEffect(0, 0);
    EXPECT_NE(one.get(), two.get());
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(HardwareSkinningEffect, TheBoneArrayHoldsThreeRowsPerBone)
{
    const std::string text = hardwareSkinningEffectText(30);
    EXPECT_EQ(0u, text.find("Effect \"Cal3D Skinning\" {\nType HardwareSkinning\nPass Main Shadow\nShader {\n"
                            "BEGIN VertexHeader\nuniform bool quvfx_HardwareSkinning;\n"
                            "uniform vec4 quvfx_BoneTransform[90];\n"));
    EXPECT_NE(std::string::npos, text.find("BEGIN PreTransform\n"));
    quvtest::NotifyCapture log(osg::WARN);
    osg::ref_ptr<quvfx::EffectAttribute> attribute = quvfx::EffectCache::instance().getEffect(text);
    ASSERT_TRUE(attribute);
    EXPECT_EQ(quvfx::Effect::getTypeID("HardwareSkinning", false), attribute->effect->typeId);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

class SubMeshSkinning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = new osgCal3D::CoreModel;
        ASSERT_TRUE(core->loadConfigurationFile(quvtest::writeFixtureCharacter(folder.path()), 0, nullptr));
        model = new osgCal3D::Model(core.get());
        ASSERT_FALSE(model->getSubMeshes().empty());
        body = model->getSubMeshes()[0].get();
        geode->addDrawable(body);
        geode->addDrawable(plain.get());
    }

    osg::StateAttribute* skinningEffect() const
    {
        const osg::StateSet* stateSet = body->getStateSet();
        return stateSet ? const_cast<osg::StateAttribute*>(stateSet->getAttribute(
                              static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID("HardwareSkinning", true))))
                        : nullptr;
    }

    quvtest::TempDir folder;
    osg::ref_ptr<osgCal3D::CoreModel> core;
    osg::ref_ptr<osgCal3D::Model> model;
    osgCal3D::SubMesh* body = nullptr;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> plain = new osg::Geometry;
};

TEST_F(SubMeshSkinning, EnablingTwiceKeepsOneEffectAndDisablingRemovesBoth)
{
    applyHardwareSkinningEffect(geode.get(), true, &quvfx::EffectCache::instance(), nullptr, 4);
    osg::StateAttribute* effect = skinningEffect();
    ASSERT_TRUE(effect);
    const auto* attribute = dynamic_cast<const quvfx::EffectAttribute*>(effect);
    ASSERT_TRUE(attribute);
    EXPECT_EQ("Cal3D Skinning", attribute->effect->getName());
    const osg::StateSet* stateSet = body->getStateSet();
    EXPECT_EQ(quvosg::HardwareSkinningAttribute::instance(true),
              stateSet->getAttribute(quvosg::HardwareSkinningAttribute::TYPE));
    const size_t attributes = stateSet->getAttributeList().size();

    applyHardwareSkinningEffect(geode.get(), true, &quvfx::EffectCache::instance(), nullptr, 4);
    EXPECT_EQ(effect, skinningEffect());
    EXPECT_EQ(attributes, stateSet->getAttributeList().size());
    EXPECT_EQ(nullptr, plain->getStateSet()) << "a drawable that is no sub-mesh is untouched";

    applyHardwareSkinningEffect(geode.get(), false, &quvfx::EffectCache::instance(), nullptr, 4);
    EXPECT_EQ(nullptr, skinningEffect());
    EXPECT_EQ(nullptr, stateSet->getAttribute(quvosg::HardwareSkinningAttribute::TYPE));
    EXPECT_EQ(nullptr, plain->getStateSet());
}

TEST_F(SubMeshSkinning, SubMeshesOfOneBoneCountShareTheEffectAndNamesThatMatchNothingWarn)
{
    osg::ref_ptr<osgCal3D::Model> second = new osgCal3D::Model(core.get());
    osg::ref_ptr<osg::Geode> other = new osg::Geode;
    other->addDrawable(second->getSubMeshes()[0].get());
    applyHardwareSkinningEffect(geode.get(), true, &quvfx::EffectCache::instance(), nullptr, 4);
    applyHardwareSkinningEffect(other.get(), true, &quvfx::EffectCache::instance(), nullptr, 4);
    const auto type = static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID("HardwareSkinning", true));
    EXPECT_EQ(skinningEffect(), second->getSubMeshes()[0]->getStateSet()->getAttribute(type));

    quvtest::NotifyCapture log(osg::WARN);
    applyHardwareSkinningEffect(geode.get(), false, nullptr, "nothing", 0);
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Could not find subchild with name: 'nothing'"}, log.lines());
    EXPECT_TRUE(skinningEffect());
}

TEST_F(SubMeshSkinning, ABodyWhoseBonesDoNotFitTheVertexUniformsStaysWithoutTheEffect)
{
    // Three bones take 9 vectors; a composed vertex stage keeps 64 for itself.
    const struct
    {
        int limit;
        bool fits;
    } cases[] = {{0, true}, {73, true}, {72, false}, {16, false}};
    for (const auto& c : cases)
    {
        setVertexUniformVectorLimit(c.limit);
        EXPECT_EQ(c.fits, skinningPaletteFits(body->getMaxBonesPerSkinningMesh())) << c.limit;
        applyHardwareSkinningEffect(geode.get(), true, &quvfx::EffectCache::instance(), nullptr, 4);
        EXPECT_EQ(c.fits, skinningEffect() != nullptr) << c.limit;
        const osg::StateSet* stateSet = body->getStateSet();
        EXPECT_EQ(c.fits, stateSet && stateSet->getAttribute(quvosg::HardwareSkinningAttribute::TYPE)) << c.limit;
        applyHardwareSkinningEffect(geode.get(), false, &quvfx::EffectCache::instance(), nullptr, 4);
    }
    setVertexUniformVectorLimit(0);
}

} // namespace
