// The fog attribute builds the effect of its mode from "fx/fog.quvfx" on the
// data path, keeps it through copies and converts plain fog.

#include "effects/builtin/FogAttribute.h"
#include "effects/core/ShaderUnit.h"
#include "tests/effects/builtin/EffectFilesOnPath.h"
#include "tests/support/TempDir.h"

#include <osg/Group>

#include <gtest/gtest.h>

namespace {

// A fog file whose data sets leave the name of the mode in the effect.
const char* const kMarkedFogFile = "Template Fog {\nBEGIN_DATA\nEffect {\nType Fog\nShader {\nRequireMode Fog\n"
                                   "BEGIN Fog\n<Mode>\nEND\n}\n}\nEND_DATA\n}\n"
                                   "TemplateData FogModeLinear {\nBEGIN Mode\nlinear\nEND\n}\n"
                                   "TemplateData FogModeExp {\nBEGIN Mode\nexp\nEND\n}\n"
                                   "TemplateData FogModeExp2 {\nBEGIN Mode\nexp2\nEND\n}\n";

class MarkedFogFile : public ::testing::Test
{
protected:
    MarkedFogFile() : _write(folder.write("fx/fog.quvfx", kMarkedFogFile)), path(folder.path()) {}

    quvtest::TempDir folder;
    std::string _write;
    quvtest::DataPathFirst path;
};

TEST_F(MarkedFogFile, ANewFogHasTheDefaultsAndTheEffectOfItsMode)
{
    osg::ref_ptr<quvfx::FogAttribute> fog = new quvfx::FogAttribute;
    EXPECT_EQ(osg::Fog::EXP2, fog->getMode());
    EXPECT_FLOAT_EQ(0.01f, fog->getDensity());
    EXPECT_FLOAT_EQ(0.0f, fog->getStart());
    EXPECT_FLOAT_EQ(200.0f, fog->getEnd());
    EXPECT_EQ(osg::Vec4(0, 0, 0, 1), fog->getColor());
    EXPECT_EQ("exp2\n\n", quvtest::effectCode(fog->getShaderComponent()));

    const struct
    {
        osg::Fog::Mode mode;
        const char* code;
    } modes[] = {{osg::Fog::LINEAR, "linear\n\n"}, {osg::Fog::EXP, "exp\n\n"}, {osg::Fog::EXP2, "exp2\n\n"}};
    for (const auto& mode : modes)
    {
        fog->setMode(mode.mode);
        EXPECT_EQ(mode.code, quvtest::effectCode(fog->getShaderComponent())) << mode.mode;
    }
    // Fogs of one mode share one effect.
    osg::ref_ptr<quvfx::FogAttribute> other = new quvfx::FogAttribute;
    EXPECT_EQ(fog->getShaderComponent(), other->getShaderComponent());
}

TEST_F(MarkedFogFile, OnlyAChangeOfModeRebuildsTheEffect)
{
    osg::ref_ptr<quvfx::FogAttribute> fog = new quvfx::FogAttribute;
    fog->setMode(osg::Fog::LINEAR);
    ASSERT_EQ("linear\n\n", quvtest::effectCode(fog->getShaderComponent()));
    // A rebuild would put the effect back.
    fog->setShaderComponent(nullptr);
    fog->setMode(osg::Fog::LINEAR);
    fog->setDensity(0.5f);
    fog->setEnd(10.0f);
    EXPECT_EQ(nullptr, fog->getShaderComponent());
}

TEST_F(MarkedFogFile, APlainFogIsConvertedWithItsValuesOnceAndFoundAgain)
{
    osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
    osg::ref_ptr<osg::Fog> plain = new osg::Fog;
    plain->setMode(osg::Fog::LINEAR);
    plain->setEnd(50.0f);
    plain->setStart(5.0f);
    plain->setColor(osg::Vec4(1, 0, 0, 1));
    stateSet->setAttributeAndModes(plain.get());

    quvfx::FogAttribute* fog = getOrCreateFogAttribute(stateSet.get());
    ASSERT_NE(nullptr, fog);
    EXPECT_EQ(fog, stateSet->getAttribute(osg::StateAttribute::FOG));
    EXPECT_EQ(osg::Fog::LINEAR, fog->getMode());
    EXPECT_FLOAT_EQ(50.0f, fog->getEnd());
    EXPECT_FLOAT_EQ(5.0f, fog->getStart());
    EXPECT_EQ(osg::Vec4(1, 0, 0, 1), fog->getColor());
    EXPECT_EQ("linear\n\n", quvtest::effectCode(fog->getShaderComponent()));
    EXPECT_EQ(fog, getOrCreateFogAttribute(stateSet.get()));

    osg::ref_ptr<osg::StateSet> empty = new osg::StateSet;
    quvfx::FogAttribute* made = getOrCreateFogAttribute(empty.get());
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(osg::Fog::EXP2, made->getMode());
}

// Copying a fogged graph, deeply or through the attribute's own cloning, keeps
// a fog attribute with the same effect; saved files still name a plain fog.
TEST_F(MarkedFogFile, CopiesStayFogAttributesSharingTheEffect)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    quvfx::FogAttribute* fog = getOrCreateFogAttribute(group->getOrCreateStateSet());
    fog->setMode(osg::Fog::EXP);
    fog->setDensity(0.25f);

    osg::ref_ptr<osg::Group> copy = static_cast<osg::Group*>(group->clone(osg::CopyOp::DEEP_COPY_ALL));
    auto* copied = dynamic_cast<quvfx::FogAttribute*>(copy->getStateSet()->getAttribute(osg::StateAttribute::FOG));
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(fog, copied);
    EXPECT_FLOAT_EQ(0.25f, copied->getDensity());
    EXPECT_EQ(fog->getShaderComponent(), copied->getShaderComponent());

    osg::ref_ptr<osg::Object> blank = fog->cloneType();
    ASSERT_NE(nullptr, dynamic_cast<quvfx::FogAttribute*>(blank.get()));
    EXPECT_EQ(osg::Fog::EXP2, static_cast<quvfx::FogAttribute*>(blank.get())->getMode());
    EXPECT_STREQ("Fog", fog->className());
    EXPECT_STREQ("osg", fog->libraryName());
}

TEST(FogFile, EveryModeOfTheInstalledFileGivesAFogEffect)
{
    quvtest::DataPathFirst path(quvtest::sourceResources());
    osg::ref_ptr<quvfx::FogAttribute> fog = new quvfx::FogAttribute;
    for (osg::Fog::Mode mode : {osg::Fog::LINEAR, osg::Fog::EXP, osg::Fog::EXP2})
    {
        fog->setMode(mode);
        const auto* effect = dynamic_cast<const quvfx::Effect*>(fog->getShaderComponent());
        ASSERT_NE(nullptr, effect) << mode;
        // Never the Type of the generated material effects.
        EXPECT_EQ("Fog", effect->typeName);
        ASSERT_EQ(1u, effect->units.size());
        EXPECT_EQ("Fog", effect->units[0]->getName());
        EXPECT_EQ(quvfx::FogMode, effect->units[0]->requiredModes);
        EXPECT_NE(std::string::npos, effect->units[0]->code.find("gl_Fog.color")) << mode;
    }
}

TEST(FogFile, WithoutTheFileAFogIsPlainFog)
{
    quvtest::TempDir empty;
    osgDB::FilePathList saved{empty.path()};
    saved.swap(osgDB::Registry::instance()->getDataFilePathList());
    osg::ref_ptr<quvfx::FogAttribute> fog = new quvfx::FogAttribute;
    fog->setMode(osg::Fog::LINEAR);
    fog->setEnd(50.0f);
    osgDB::Registry::instance()->getDataFilePathList().swap(saved);
    EXPECT_EQ(nullptr, fog->getShaderComponent());
    EXPECT_FLOAT_EQ(50.0f, fog->getEnd());
}

} // namespace
