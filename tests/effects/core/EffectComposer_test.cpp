// Composer texts: templates and their placeholders, globals with their
// includes, the built-in globals and mode units, and the composer's own effects.

#include "effects/core/ComposerBuiltins.h"
#include "effects/core/EffectComposer.h"
#include "effects/language/Block.h"

#include "tests/support/NotifyCapture.h"
#include "tests/effects/core/EffectTexts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quvtest::readComposer;
using quvtest::readEffect;

// A composer text with the given vertex and fragment templates and extra lines.
std::string composerText(const std::string& vertex, const std::string& fragment, const std::string& extra = "")
{
    return "Composer Test {\nVertex {\nBEGIN\n" + vertex + "\nEND\n}\nFragment {\nBEGIN\n" + fragment +
           "\nEND\n}\n" + extra + "\n}\n";
}

std::string kindOf(const quvfx::EffectComposer& composer, const std::string& placeholder)
{
    const auto found = composer.units.find(placeholder);
    return found == composer.units.end() ? "none" : found->second->className();
}

TEST(EffectComposer, AComposerWithoutATemplateFailsAndTheNextBlockIsTried)
{
    quvtest::NotifyCapture log;
    const auto composer = readComposer("Composer NoVertex {\nFragment {\nBEGIN\nf\nEND\n}\n}\n"
                                       "Composer NoFragment {\nVertex {\nBEGIN\nv\nEND\n}\nFragment { }\n}\n"
                                       "Composer Good {\nVertex {\nBEGIN\nv\nEND\n}\nFragment {\nBEGIN\nf\nEND\n}\n}\n");
    ASSERT_TRUE(composer.valid());
    EXPECT_EQ("Good", composer->getName());
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Composer definition does not contain vertex shader",
                                        "** ERROR: Composer definition does not contain fragment shader"}),
              log.lines());
    EXPECT_FALSE(readComposer("Effect { }\n").valid());
}

TEST(EffectComposer, ReadsModesPassAndTheDefaultEffectSwitch)
{
    const auto composer = readComposer(composerText("v", "f",
                                                    "DefineMode Lighting\nDefineMode Shadow\nDefineMode Other\n"
                                                    "DefineMode \"Fog\"\nPass Reflections\nRequireDefaultEffect on\n"));
    ASSERT_TRUE(composer.valid());
    EXPECT_EQ(quvfx::LightingMode | quvfx::ShadowMode, composer->modes);
    EXPECT_EQ(quvfx::Effect::getPassID("Reflections", false), composer->passId);
    EXPECT_TRUE(composer->requireDefaultEffect);
    const auto plain = readComposer(composerText("v", "f"));
    EXPECT_EQ(0, plain->modes);
    EXPECT_EQ(quvfx::Effect::getPassID("Main", false), plain->passId);
    EXPECT_FALSE(plain->requireDefaultEffect);
    EXPECT_EQ(quvfx::Effect::getTypeID("default", false), plain->getDefaultTypeId());
}

TEST(EffectComposer, PlaceholdersTakeTheKindOfTheirFirstOccurrence)
{
    quvtest::NotifyCapture log;
    const auto composer = readComposer(composerText("<Body>\nif (a<b>c) x;", "<Body:Scoped>\n<X:Foo>\n<Y:>\n<Z:First>",
                                                    "Geometry { }\nGeometry {\nBEGIN\n<W:Scoped> <GeometryHeader>\nEND\n}"));
    ASSERT_TRUE(composer.valid());
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Encountered unknown composer unit type 'X:Foo'"}), log.lines());
    EXPECT_EQ("ComposerUnit", kindOf(*composer, "Body"));
    EXPECT_EQ("ComposerUnit", kindOf(*composer, "b"));
    EXPECT_EQ("ComposerUnit", kindOf(*composer, "X"));
    EXPECT_EQ("ComposerUnit", kindOf(*composer, "Y"));
    EXPECT_EQ("FirstUnit", kindOf(*composer, "Z"));
    EXPECT_EQ("ScopedUnit", kindOf(*composer, "W"));
    EXPECT_EQ("<VertexHeader>\n<Body>\nif (a<b>c) x;\n", composer->vertexTemplate);
    EXPECT_EQ("<FragmentHeader>\n<Body>\n<X>\n<Y>\n<Z>\n", composer->fragmentTemplate);
    EXPECT_EQ("<W> <GeometryHeader>\n", composer->geometryTemplate);
}

TEST(EffectComposer, HeaderPlaceholdersAreAddedOnlyWhereMissing)
{
    const auto composer = readComposer(composerText("main() {}", "<VertexHeader>\nmain() {}"));
    ASSERT_TRUE(composer.valid());
    // The vertex header already stands in the fragment template.
    EXPECT_EQ("main() {}\n", composer->vertexTemplate);
    EXPECT_EQ("<FragmentHeader>\n<VertexHeader>\nmain() {}\n", composer->fragmentTemplate);
    EXPECT_EQ("", composer->geometryTemplate);
    EXPECT_EQ("none", kindOf(*composer, "GeometryHeader"));
    EXPECT_EQ("ComposerUnit", kindOf(*composer, "FragmentHeader"));
}

TEST(EffectComposer, PlaceholderKindsJoinTheirUnits)
{
    osg::ref_ptr<quvfx::ShaderUnit> a = new quvfx::ShaderUnit("P", "a();", 0);
    osg::ref_ptr<quvfx::ShaderUnit> b = new quvfx::ShaderUnit("P", "b();", 0);
    const std::vector<const quvfx::ShaderUnit*> units = {a.get(), b.get()};
    struct Case
    {
        osg::ref_ptr<quvfx::ComposerUnit> kind;
        std::string joined;
    };
    const Case cases[] = {{new quvfx::ComposerUnit, "a();\nb();\n"},
                          {new quvfx::ScopedUnit, "{\na();\n}\n{\nb();\n}\n"},
                          {new quvfx::FirstUnit, "a();"}};
    for (const Case& c : cases)
    {
        std::string text = "x";
        c.kind->join(text, units);
        EXPECT_EQ("x" + c.joined, text) << c.kind->className();
        std::string empty;
        c.kind->join(empty, {});
        EXPECT_EQ("", empty) << c.kind->className();
    }
}

TEST(EffectComposer, EveryComposerStartsWithTheBuiltInGlobals)
{
    const auto composer = readComposer(composerText("v", "f"));
    ASSERT_TRUE(composer.valid());
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back({"quvfx_TexCoord" + std::to_string(i),
                            {"FragmentHeader: #define quvfx_TexCoord" + std::to_string(i) + " gl_TexCoord[" +
                             std::to_string(i) + "].st"}});
    const std::pair<const char*, const char*> uniforms[] = {
        {"osg_FrameNumber", "int"},        {"osg_FrameTime", "float"},        {"osg_DeltaFrameTime", "float"},
        {"osg_ViewMatrix", "mat4"},        {"osg_ViewMatrixInverse", "mat4"}, {"quv_ClearColor", "vec4"},
        {"quv_ScreenSize", "ivec2"},       {"quv_NearFarPlane", "vec2"},      {"quv_ViewMatrix", "mat4"},
        {"quv_ViewMatrixInverse", "mat4"}, {"quv_MonoViewMatrix", "mat4"},    {"quv_MonoViewMatrixInverse", "mat4"}};
    for (const auto& uniform : uniforms)
    {
        const std::string code = std::string("uniform ") + uniform.second + " " + uniform.first + ";";
        expected.push_back({uniform.first,
                            {"VertexHeader: " + code, "FragmentHeader: " + code, "GeometryHeader: " + code}});
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> builtins;
    for (const osg::ref_ptr<quvfx::ComposerGlobal>& global : quvfx::builtinGlobals())
    {
        std::vector<std::string> units;
        for (const osg::ref_ptr<quvfx::ShaderUnit>& unit : global->units)
            units.push_back(unit->getName() + ": " + unit->code);
        builtins.push_back({global->getName(), units});
        EXPECT_EQ(global.get(), composer->getGlobals().at(global->getName()).get());
    }
    EXPECT_EQ(expected, builtins);
    EXPECT_EQ(20u, composer->getGlobals().size());

    const std::pair<int, const char*> modes[] = {{quvfx::LightingMode, "#define QUVFX_LIGHTING"},
                                                 {quvfx::FogMode, "#define QUVFX_FOG"},
                                                 {quvfx::ShadowMode, "#define QUVFX_SHADOW"}};
    for (const auto& mode : modes)
    {
        const quvfx::ShaderUnitList& units = quvfx::modeUnits(mode.first);
        ASSERT_EQ(2u, units.size());
        EXPECT_EQ("VertexHeader", units[0]->getName());
        EXPECT_EQ("FragmentHeader", units[1]->getName());
        for (const auto& unit : units)
        {
            EXPECT_EQ(mode.second, unit->code);
            EXPECT_EQ(-1000, unit->order);
        }
    }
    EXPECT_TRUE(quvfx::modeUnits(3).empty());
}

TEST(EffectComposer, GlobalsIncludeTheGlobalsTheirCodeNames)
{
    const auto composer = readComposer(composerText(
        "v", "f",
        "Global Timing {\nRequireMode Fog\nBEGIN VertexHeader 5\nfloat t = osg_FrameTime * Later;\nEND\n"
        "Include Extra \"Quoted\" 3\n}\n"
        "Global Later {\nBEGIN VertexHeader\nfloat Later;\nEND\n}\n"
        "Global {\nBEGIN VertexHeader\nunnamed\nEND\n}\n"));
    ASSERT_TRUE(composer.valid());
    const quvfx::ComposerGlobal* timing = composer->getGlobals().at("Timing").get();
    // Later was added after Timing, so Timing does not include it.
    EXPECT_EQ((std::set<std::string>{"Extra", "osg_FrameTime"}), timing->includes);
    ASSERT_EQ(1u, timing->units.size());
    EXPECT_EQ(5, timing->units[0]->order);
    EXPECT_EQ(quvfx::FogMode, timing->units[0]->requiredModes);
    EXPECT_EQ(22u, composer->getGlobals().size());

    // A second global of a name replaces the first.
    std::istringstream more("Global Later {\nBEGIN FragmentHeader\nfloat Later2;\nEND\n}\n");
    composer->addGlobals(more, "<globals string>");
    ASSERT_EQ(1u, composer->getGlobals().at("Later")->units.size());
    EXPECT_EQ("float Later2;\n", composer->getGlobals().at("Later")->units[0]->code);
}

TEST(EffectComposer, GlobalNamesMatchAsWrittenAndAsWholeWords)
{
    osg::ref_ptr<quvfx::ComposerGlobal> dotted = new quvfx::ComposerGlobal("a.b");
    EXPECT_TRUE(dotted->matches("x = a.b;"));
    EXPECT_FALSE(dotted->matches("x = axb;"));
    EXPECT_FALSE(dotted->matches("x = a.bc;"));
    osg::ref_ptr<quvfx::ComposerGlobal> call = new quvfx::ComposerGlobal("f(x");
    EXPECT_TRUE(call->matches("y = f(x);"));
    EXPECT_FALSE(osg::ref_ptr<quvfx::ComposerGlobal>(new quvfx::ComposerGlobal)->matches("anything"));

    const auto composer = readComposer(composerText("v", "f", "Global \"a.b\" {\nBEGIN X\nx\nEND\n}\n"));
    ASSERT_TRUE(composer.valid());
    EXPECT_EQ(1u, composer->getGlobals().count("a.b"));

    // Texts cannot carry a name that is not UTF-8 (no lexer rule reads one); a block built in code can.
    quvtest::NotifyCapture log;
    quv::Block bad;
    bad.name = "Global";
    bad.values.emplace_back(quv::Token::String, "\"bad\xFF\"");
    EXPECT_EQ(nullptr, osg::ref_ptr<quvfx::ComposerGlobal>(quvfx::ComposerGlobal::fromBlock(bad)).get());
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Invalid composer global name 'bad\xFF'"}), log.lines());
}

TEST(EffectComposer, ATexCoordBlockReplacesTheEightCoordinateGlobals)
{
    const auto composer = readComposer(
        composerText("v", "f",
                     "TexCoord {\nRequireMode Lighting\nBEGIN FragmentHeader 3\n"
                     "#define quvfx_TexCoord<unit> coords[<unit>].xy\nEND\n}\n"));
    ASSERT_TRUE(composer.valid());
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "quvfx_TexCoord" + std::to_string(i);
        const quvfx::ComposerGlobal* global = composer->getGlobals().at(name).get();
        ASSERT_EQ(1u, global->units.size()) << name;
        const quvfx::ShaderUnit& unit = *global->units[0];
        EXPECT_EQ("FragmentHeader", unit.getName());
        EXPECT_EQ("#define " + name + " coords[" + std::to_string(i) + "].xy\n", unit.code);
        EXPECT_EQ(3, unit.order);
        EXPECT_EQ(0, unit.requiredModes);
    }
    const auto empty = readComposer(composerText("v", "f", "TexCoord { }"));
    EXPECT_TRUE(empty->getGlobals().at("quvfx_TexCoord5")->units.empty());
}

TEST(EffectComposer, OwnEffectsAreKeptOnePerType)
{
    const auto composer = readComposer(composerText("v", "f", "RequireDefaultEffect true"));
    const auto first = readEffect("Effect First { Type Shared }");
    const auto second = readEffect("Effect Second { Type Shared }");
    const auto other = readEffect("Effect Other { }");
    composer->addEffect(first.get());
    composer->addEffect(second.get());
    EXPECT_TRUE(first->getComposers().empty());
    EXPECT_EQ(std::set<quvfx::EffectComposer*>{composer.get()}, second->getComposers());
    EXPECT_EQ(second.get(), composer->getEffects().at(second->typeId).get());
    EXPECT_FALSE(composer->getHasOwnDefaultEffect());
    composer->addEffect(other.get());
    EXPECT_TRUE(composer->getHasOwnDefaultEffect());
    EXPECT_TRUE(composer->hasDefaultEffect({second.get(), other.get()}));
    EXPECT_FALSE(composer->hasDefaultEffect({second.get()}));
    EXPECT_FALSE(composer->hasDefaultEffect({}));

    // Removing an effect that is not the one held for its Type changes nothing.
    composer->removeEffect(first.get());
    EXPECT_EQ(2u, composer->getEffects().size());
    composer->removeEffect(other.get());
    EXPECT_TRUE(other->getComposers().empty());
    EXPECT_FALSE(composer->getHasOwnDefaultEffect());

    osg::ref_ptr<quvfx::EffectComposer> copy =
        static_cast<quvfx::EffectComposer*>(composer->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(2u, second->getComposers().size());
    EXPECT_EQ(composer->vertexTemplate, copy->vertexTemplate);
    copy = nullptr;
    composer->clearEffects();
    EXPECT_TRUE(second->getComposers().empty());
    EXPECT_TRUE(composer->getEffects().empty());
}

TEST(EffectComposer, ADestroyedComposerLeavesItsEffects)
{
    const auto effect = readEffect("Effect { Type Left }");
    {
        osg::ref_ptr<quvfx::EffectComposer> composer = new quvfx::EffectComposer;
        composer->addEffect(effect.get());
        EXPECT_EQ(1u, effect->getComposers().size());
        EXPECT_EQ(2, effect->referenceCount());
    }
    EXPECT_TRUE(effect->getComposers().empty());
    EXPECT_EQ(1, effect->referenceCount());
}

} // namespace
