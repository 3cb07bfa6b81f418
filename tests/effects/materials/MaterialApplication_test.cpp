// Material effects put on loaded models: the 3ds Max visitor by state set
// name, the Cal3D visitor by each state set's own description, and what the
// library sets beside the effect (uniforms, clamping, blending and bin).

#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/materials/Cal3DFXVisitor.h"
#include "effects/materials/MaxLibrary.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "render/quvosg/HardwareSkinningAttribute.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/Material>
#include <osg/Texture2D>
#include <osg/UserDataContainer>

#include <gtest/gtest.h>

namespace {

const char* const redMaterial = "# osgmaxexp material data\nName\tM\nMap\tDiffuse\t0\t1.0\t0\tUVMAP_EXPLICIT\t0\n";

osg::StateAttribute::Type typeOf(const char* typeName)
{
    return static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID(typeName, true));
}

const quvfx::EffectAttribute* generatedOf(const osg::StateSet* stateSet)
{
    return stateSet ? dynamic_cast<const quvfx::EffectAttribute*>(stateSet->getAttribute(typeOf("default"))) : nullptr;
}

osg::Geometry* namedDrawable(const char* stateSetName)
{
    auto* geometry = new osg::Geometry;
    geometry->getOrCreateStateSet()->setName(stateSetName);
    geometry->getStateSet()->setTextureAttribute(0, new osg::Texture2D);
    return geometry;
}

// A group with the description over a geode of two drawables named "M" and
// one named "Other".
struct ExportedModel
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;

    explicit ExportedModel(const std::string& description)
    {
        root->addDescription(description);
        root->addChild(geode.get());
        for (const char* name : {"M", "M", "Other"})
            geode->addDrawable(namedDrawable(name));
    }
    osg::StateSet* stateSet(unsigned i) { return geode->getDrawable(i)->getStateSet(); }
};

TEST(MaxExportedModels, DrawablesOfTheMaterialsNameShareItsEffectAndUniforms)
{
    ExportedModel model(redMaterial);
    applyGeneratedEffects(model.root.get(), nullptr, &quvfx::EffectCache::instance(), 0x200, nullptr, 4);
    const quvfx::EffectAttribute* first = generatedOf(model.stateSet(0));
    ASSERT_TRUE(first);
    EXPECT_EQ("3ds Max Generated", first->effect->getName());
    EXPECT_EQ(first, generatedOf(model.stateSet(1)));
    EXPECT_EQ(nullptr, generatedOf(model.stateSet(2)));
    osg::Uniform* sampler = model.stateSet(0)->getUniform("DiffuseMap");
    ASSERT_TRUE(sampler);
    EXPECT_EQ(sampler, model.stateSet(1)->getUniform("DiffuseMap"));
    int unit = -1;
    EXPECT_TRUE(sampler->get(unit));
    EXPECT_EQ(0, unit);
    EXPECT_EQ(1u, model.stateSet(0)->getUniformList().size());

    // A second run reads the descriptions anew and passes over what has an effect.
    applyGeneratedEffects(model.root.get(), nullptr, &quvfx::EffectCache::instance(), 0x200, nullptr, 4);
    EXPECT_EQ(first, generatedOf(model.stateSet(0)));
    EXPECT_EQ(sampler, model.stateSet(0)->getUniform("DiffuseMap"));
}

TEST(MaxExportedModels, DescriptionsOnTheGeodeItselfAreNotRead)
{
    ExportedModel model("no material here");
    model.geode->addDescription(redMaterial);
    applyGeneratedEffects(model.root.get(), nullptr, nullptr, 0x200, nullptr, 4);
    EXPECT_EQ(nullptr, generatedOf(model.stateSet(0)));

    // A material described on a node serves drawables met later anywhere.
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Geode> before = new osg::Geode;
    osg::ref_ptr<osg::Group> described = new osg::Group;
    described->addDescription(redMaterial);
    osg::ref_ptr<osg::Geode> after = new osg::Geode;
    before->addDrawable(namedDrawable("M"));
    after->addDrawable(namedDrawable("M"));
    root->addChild(before.get());
    root->addChild(described.get());
    root->addChild(after.get());
    applyGeneratedEffects(root.get(), nullptr, nullptr, 0x200, nullptr, 4);
    EXPECT_EQ(nullptr, generatedOf(before->getDrawable(0)->getStateSet()));
    EXPECT_TRUE(generatedOf(after->getDrawable(0)->getStateSet()));
}

TEST(MaxExportedModels, RimAndFalloffTexturesAreClampedAndFlagsLeaveBlendingAlone)
{
    ExportedModel model("# osgmaxexp material data\nName\tM\nMap\tSelf-Illumination\t0\n"
                        "CompositeLayer\t0\tGlow [Rim]\nMap\tOpacity\t1\n");
    model.stateSet(0)->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    applyGeneratedEffects(model.root.get(), nullptr, nullptr, 0x200, nullptr, 4);
    auto* texture = dynamic_cast<osg::Texture*>(model.stateSet(0)->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    ASSERT_TRUE(texture);
    EXPECT_EQ(osg::Texture::CLAMP_TO_EDGE, texture->getWrap(osg::Texture::WRAP_S));
    EXPECT_EQ(osg::Texture::CLAMP_TO_EDGE, texture->getWrap(osg::Texture::WRAP_T));
    EXPECT_EQ(osg::Texture::CLAMP_TO_EDGE, texture->getWrap(osg::Texture::WRAP_R));
    // Flags 9: an opacity map does not touch blending or the bin.
    EXPECT_EQ(osg::StateAttribute::INHERIT, model.stateSet(0)->getMode(GL_BLEND));
    EXPECT_EQ(osg::StateSet::OPAQUE_BIN, model.stateSet(0)->getRenderingHint());
}

TEST(MaxLibraryApply, FlagFourBlendsByOpacityAndMaterialAlpha)
{
    struct Case
    {
        const char* what;
        const char* description;
        float alpha; // negative: no osg::Material
        bool blends;
    };
    const Case cases[] = {
        {"alpha 0.5", "Name\tM\n", 0.5f, true},
        {"alpha 1", "Name\tM\n", 1.0f, false},
        {"no material", "Name\tM\n", -1.0f, false},
        {"opacity map", "Name\tM\nMap\tOpacity\t0\n", 1.0f, true},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<MaxLibrary> library = new MaxLibrary(nullptr, nullptr, 4);
        MaxMaterial* material = library->addMaterial(c.description);
        osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
        stateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
        if (c.alpha >= 0.0f)
        {
            auto* fixed = new osg::Material;
            fixed->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, c.alpha));
            stateSet->setAttribute(fixed);
        }
        library->applyMaterial(material, stateSet.get());
        EXPECT_TRUE(generatedOf(stateSet.get())) << c.what;
        EXPECT_EQ(c.blends ? osg::StateAttribute::ON : osg::StateAttribute::INHERIT, stateSet->getMode(GL_BLEND))
            << c.what;
        EXPECT_EQ(c.blends ? osg::StateSet::TRANSPARENT_BIN : osg::StateSet::DEFAULT_BIN, stateSet->getRenderingHint())
            << c.what;
    }
}

TEST(MaxLibraryApply, AnEffectTextThatDoesNotReadLeavesTheStateSetUntouched)
{
    osg::ref_ptr<MaxLibrary> library = new MaxLibrary(nullptr, nullptr, 4);
    MaxMaterial* material = library->addMaterial("Name\tM\n");
    ASSERT_TRUE(material);
    // A cached result whose text holds no effect.
    material->composeResult = new MaxMaterial::ComposeResult;
    material->composeResult->effectText = "Composer C {\n}\n";
    material->composeResult->transparent = true;
    material->composeResult->uniforms.emplace_back(new osg::Uniform("DiffuseMap", 0));
    osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
    library->applyMaterial(material, stateSet.get());
    EXPECT_TRUE(stateSet->getAttributeList().empty());
    EXPECT_TRUE(stateSet->getUniformList().empty());
    EXPECT_EQ(osg::StateAttribute::INHERIT, stateSet->getMode(GL_BLEND));
}

osg::ref_ptr<osg::StateSet> cal3dStateSet(const std::vector<std::string>& descriptions, float alpha)
{
    osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
    for (const std::string& description : descriptions)
        stateSet->getOrCreateUserDataContainer()->addDescription(description);
    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, alpha));
    stateSet->setAttribute(material);
    return stateSet;
}

TEST(Cal3DMaterials, ATypeLineChoosesBlendingByAlpha)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> descriptions;
        float alpha;
        bool applied;
        bool blends;
        const char* firstLine;
    };
    const Case cases[] = {
        {"Type line, alpha 0.5", {"# cal3d material data\nType\tStandard\n"}, 0.5f, true, true, ""},
        {"Type line, alpha 1", {"# cal3d material data\nType\tStandard\n"}, 1.0f, true, false, ""},
        {"no Type line, alpha 0.5", {"# cal3d material data\nName\tA\n"}, 0.5f, true, false, ""},
        {"not Cal3D data", {"# osgmaxexp material data\nName\tA\n"}, 0.5f, false, false, ""},
        {"the first that gives a material",
         {"# cal3d material data\nType\tFoo\n", "# cal3d material data\nMap\tDiffuse\t0\n"},
         1.0f,
         true,
         false,
         "vec4 diffuseColor"},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::StateSet> stateSet = cal3dStateSet(c.descriptions, c.alpha);
        Cal3DFXVisitor visitor(nullptr, nullptr, "", 4);
        visitor.applyStateSet(stateSet.get());
        const quvfx::EffectAttribute* effect = generatedOf(stateSet.get());
        EXPECT_EQ(c.applied, effect != nullptr) << c.what;
        EXPECT_EQ(c.blends ? osg::StateAttribute::ON : osg::StateAttribute::INHERIT, stateSet->getMode(GL_BLEND))
            << c.what;
        EXPECT_EQ(c.blends ? osg::StateSet::TRANSPARENT_BIN : osg::StateSet::DEFAULT_BIN, stateSet->getRenderingHint())
            << c.what;
        if (effect && *c.firstLine)
        {
            std::string code;
            for (const auto& unit : effect->effect->units)
                code += unit->code;
            EXPECT_NE(std::string::npos, code.find(c.firstLine)) << c.what << ": " << code;
        }
    }
}

TEST(Cal3DMaterials, SubMeshesGetSkinningEvenWhenTheirMaterialFails)
{
    quvtest::TempDir folder;
    osg::ref_ptr<osgCal3D::CoreModel> core = new osgCal3D::CoreModel;
    ASSERT_TRUE(core->loadConfigurationFile(quvtest::writeFixtureCharacter(folder.path()), 0, nullptr));
    osg::ref_ptr<osgCal3D::Model> model = new osgCal3D::Model(core.get());
    ASSERT_FALSE(model->getSubMeshes().empty());
    osgCal3D::SubMesh* body = model->getSubMeshes()[0].get();
    body->getOrCreateStateSet()->getOrCreateUserDataContainer()->addDescription("# cal3d material data\nType\tFoo\n");
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(body);
    osg::ref_ptr<osg::Geometry> plain = new osg::Geometry;
    geode->addDrawable(plain.get());
    applyGeneratedEffects(geode.get(), nullptr, &quvfx::EffectCache::instance(), 0x400, nullptr, 4);
    const osg::StateSet* stateSet = body->getStateSet();
    EXPECT_EQ(nullptr, generatedOf(stateSet));
    EXPECT_TRUE(stateSet->getAttribute(typeOf("HardwareSkinning")));
    EXPECT_EQ(quvosg::HardwareSkinningAttribute::instance(true),
              stateSet->getAttribute(quvosg::HardwareSkinningAttribute::TYPE));
    EXPECT_EQ(nullptr, plain->getStateSet());
}

} // namespace
