// Effect texts: name, Type, passes, Shader units with their required modes,
// the automatic screen units, and what an effect does with its composers.

#include "effects/core/Effect.h"
#include "effects/core/EffectComposer.h"
#include "effects/language/TemplateManager.h"
#include "tests/effects/core/EffectTexts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quvtest::readEffect;

TEST(Effect, ReadsNameTypePassAndShaderUnits)
{
    const auto effect = readEffect("Effect Foo {\n"
                                   "  Type LightingModel\n"
                                   "  Shader {\n"
                                   "    RequireMode Fog\n"
                                   "    BEGIN FinalColor 100\n"
                                   "    color.rgb *= 0.5;\n"
                                   "    END\n"
                                   "    RequireMode Lighting\n"
                                   "  }\n"
                                   "  Shader {\n"
                                   "    BEGIN \"FragmentHeader\" 1.5\n"
                                   "    float f;\n"
                                   "    END\n"
                                   "    BEGIN 7\n"
                                   "    no unit\n"
                                   "    END\n"
                                   "  }\n"
                                   "}\n"
                                   "Effect Second { Type Other }\n");
    ASSERT_TRUE(effect.valid());
    EXPECT_EQ("Foo", effect->getName());
    EXPECT_EQ("LightingModel", effect->typeName);
    EXPECT_EQ(quvfx::Effect::getTypeID("LightingModel", false), effect->typeId);
    EXPECT_GE(effect->typeId, 10000);
    EXPECT_EQ(std::set<int>{quvfx::Effect::getPassID("Main", false)}, effect->passes);
    EXPECT_EQ(-1, quvfx::Effect::getTypeID("Other", false));
    ASSERT_EQ(2u, effect->units.size());
    const quvfx::ShaderUnit& color = *effect->units[0];
    EXPECT_EQ("FinalColor", color.getName());
    EXPECT_EQ(100, color.order);
    EXPECT_EQ(quvfx::LightingMode | quvfx::FogMode, color.requiredModes);
    EXPECT_EQ("    color.rgb *= 0.5;\n", color.code);
    const quvfx::ShaderUnit& header = *effect->units[1];
    EXPECT_EQ("FragmentHeader", header.getName());
    EXPECT_EQ(0, header.order);
    EXPECT_EQ(0, header.requiredModes);
    EXPECT_EQ(-1, effect->tangentCoordUnit);
    EXPECT_EQ(0, effect->screenFlags);
}

TEST(Effect, TypePassAndTangentLinesFollowTheirRules)
{
    struct Case
    {
        const char* body;
        const char* type;
        std::vector<const char*> passes;
        int tangentCoordUnit;
    };
    const Case cases[] = {
        {"", "default", {"Main"}, -1},
        {"Type A\nType \"B\"", "B", {"Main"}, -1},
        {"Type A\nType 5", "A", {"Main"}, -1},
        {"Type \"\"", "default", {"Main"}, -1},
        {"Pass \"Main\" \"Shadow\"", "default", {"Main", "Shadow"}, -1},
        {"Pass Reflect 3\nPass Main", "default", {"Reflect", "Main"}, -1},
        {"TangentCoordUnit 2\nTangentCoordUnit x", "default", {"Main"}, 2},
    };
    for (const Case& c : cases)
    {
        const auto effect = readEffect(std::string("Effect {\n") + c.body + "\n}\n");
        ASSERT_TRUE(effect.valid()) << c.body;
        EXPECT_EQ(c.type, effect->typeName) << c.body;
        EXPECT_EQ(quvfx::Effect::getTypeID(c.type, false), effect->typeId) << c.body;
        std::set<int> passes;
        for (const char* pass : c.passes)
            passes.insert(quvfx::Effect::getPassID(pass, false));
        EXPECT_EQ(passes, effect->passes) << c.body;
        EXPECT_EQ(c.tangentCoordUnit, effect->tangentCoordUnit) << c.body;
    }
    EXPECT_FALSE(readEffect("Composer { }\nEffects { }\n").valid());
}

TEST(Effect, ScreenSamplersAreDeclaredOnceWhenUsed)
{
    const auto effect = readEffect("Effect {\nShader {\n"
                                   "BEGIN FinalColor\nc = texture2D(quvfx_ScreenTexture, uv);\nEND\n"
                                   "BEGIN FinalColor\nc += texture2D(quvfx_ScreenTexture, uv2);\nEND\n"
                                   "BEGIN FinalColor\nd = texture2D(quvfx_ScreenDepth2, uv);\nEND\n"
                                   "}\n}\n");
    ASSERT_TRUE(effect.valid());
    EXPECT_EQ(quvfx::Effect::UsesScreenTexture, effect->screenFlags);
    ASSERT_EQ(4u, effect->units.size());
    EXPECT_EQ("FragmentHeader", effect->units[3]->getName());
    EXPECT_EQ("uniform sampler2D quvfx_ScreenTexture;", effect->units[3]->code);

    const auto depth = readEffect("Effect {\nShader {\nBEGIN X\nquvfx_ScreenDepth\nEND\n}\n}\n");
    EXPECT_EQ(quvfx::Effect::UsesScreenDepth, depth->screenFlags);
    EXPECT_EQ("uniform sampler2D quvfx_ScreenDepth;", depth->units.back()->code);
}

TEST(Effect, ACopySharesItsPartsButNoComposer)
{
    const auto effect = readEffect("Effect Copied {\nType CopyType\nFloat F { value 2 }\n}\n");
    osg::ref_ptr<quvfx::EffectComposer> composer = new quvfx::EffectComposer;
    composer->addEffect(effect.get());
    effect->setEnabled(false);
    osg::ref_ptr<quvfx::Effect> copy = static_cast<quvfx::Effect*>(effect->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ("Copied", copy->getName());
    EXPECT_FALSE(copy->getEnabled());
    EXPECT_EQ(effect->typeId, copy->typeId);
    EXPECT_EQ(effect->units, copy->units);
    EXPECT_EQ(effect->getProperty("F"), copy->getProperty("F"));
    EXPECT_EQ(std::set<quvfx::EffectComposer*>{composer.get()}, effect->getComposers());
    EXPECT_TRUE(copy->getComposers().empty());
    osg::ref_ptr<osg::Object> empty = effect->cloneType();
    EXPECT_EQ(-1, static_cast<quvfx::Effect*>(empty.get())->typeId);
}

TEST(Effect, RemovingFromComposersEmptiesItsSet)
{
    const auto effect = readEffect("Effect { Type Removed }\n");
    osg::ref_ptr<quvfx::EffectComposer> first = new quvfx::EffectComposer;
    osg::ref_ptr<quvfx::EffectComposer> second = new quvfx::EffectComposer;
    first->addEffect(effect.get());
    second->addEffect(effect.get());
    EXPECT_EQ(2u, effect->getComposers().size());
    effect->removeFromComposers();
    EXPECT_TRUE(effect->getComposers().empty());
    EXPECT_TRUE(first->getEffects().empty());
    EXPECT_TRUE(second->getEffects().empty());
}

TEST(Effect, ATemplateHoldingAWholeEffectFillsIntoAReadableText)
{
    osg::ref_ptr<quv::TemplateManager> manager = new quv::TemplateManager;
    std::istringstream file("Template Light {\n"
                            "BEGIN_DATA\n"
                            "Effect Light{number} {\n"
                            "  Type Light{number}\n"
                            "  Shader {\n"
                            "    BEGIN VertexHeader\n"
                            "    varying vec3 light{number};\n"
                            "    END\n"
                            "    BEGIN FinalColor 10\n"
                            "    <Body>\n"
                            "    END\n"
                            "  }\n"
                            "}\n"
                            "END_DATA\n"
                            "}\n"
                            "TemplateData Lit {\nBEGIN Body\ncolor *= light{number};\nEND\n}\n");
    manager->load(file);
    const quv::Template* light = manager->getTemplate("Light");
    ASSERT_NE(nullptr, light);
    std::istringstream text(light->fill({manager->getTemplateData("Lit")}, {{"number", "3"}}));
    osg::ref_ptr<quvfx::Effect> effect = quvfx::Effect::read(text, "<effect string>");
    ASSERT_TRUE(effect.valid());
    EXPECT_EQ("Light3", effect->getName());
    EXPECT_EQ("Light3", effect->typeName);
    ASSERT_EQ(2u, effect->units.size());
    EXPECT_EQ("    varying vec3 light3;\n", effect->units[0]->code);
    EXPECT_EQ("    color *= light3;\n\n", effect->units[1]->code);
}

} // namespace
