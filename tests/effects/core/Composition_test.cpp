// Composition without GL: the texts a composer makes of its templates, the
// modes in force and the effects, the program cache per composer and the
// process-wide shader and program caches, duplicate uniform removal and the
// bounded include chains.

#include "effects/core/EffectComposer.h"
#include "effects/core/ShaderCache.h"
#include "effects/core/ShaderComposer.h"

#include "tests/effects/core/ComposerTexts.h"
#include "tests/support/NotifyCapture.h"
#include "tests/effects/core/EffectTexts.h"

#include <osg/State>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quvtest::readComposer;
using quvtest::readEffect;

using quvtest::kGreenEffect;
using quvtest::kTestComposer;

std::string stageText(const quvfx::ComposerProgram& composed, osg::Shader::Type stage)
{
    for (unsigned i = 0; i < composed.program->getNumShaders(); ++i)
        if (composed.program->getShader(i)->getType() == stage)
            return composed.program->getShader(i)->getShaderSource();
    return "<none>";
}

// A state whose last applied lighting mode is on or off; no GL is touched.
osg::ref_ptr<osg::State> stateWithLighting(bool on)
{
    osg::ref_ptr<osg::State> state = new osg::State;
    state->haveAppliedMode(GL_LIGHTING, on ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
    return state;
}

TEST(Composition, TheTemplatesAreFilledWithTheModesAndTheEffects)
{
    const auto composer = readComposer(kTestComposer);
    const auto green = readEffect(kGreenEffect);
    ASSERT_TRUE(composer.valid());
    ASSERT_TRUE(green.valid());
    const std::vector<quvfx::Effect*> effects = {green.get()};

    const auto lit = composer->getProgram(stateWithLighting(true).get(), effects);
    ASSERT_TRUE(lit.valid());
    EXPECT_EQ("#define QUVFX_LIGHTING\nuniform float Amt;\n\nvoid main() { gl_Position = ftransform(); }\n\n",
              stageText(*lit, osg::Shader::VERTEX));
    EXPECT_EQ("#define QUVFX_LIGHTING\nuniform float Amt;\n\nvoid main() {\n"
              "vec4 c = vec4(1.0);\nc.rgb = vec3(0.0, Amt, 0.0);\n\n\ngl_FragColor = c;\n}\n\n",
              stageText(*lit, osg::Shader::FRAGMENT));
    // An empty geometry template gives no geometry shader.
    EXPECT_EQ(2u, lit->program->getNumShaders());
    EXPECT_EQ(1u, lit->uniforms.count("Amt"));

    const auto unlit = composer->getProgram(stateWithLighting(false).get(), effects);
    ASSERT_TRUE(unlit.valid());
    EXPECT_NE(lit.get(), unlit.get());
    EXPECT_EQ("uniform float Amt;\n\nvoid main() { gl_Position = ftransform(); }\n\n",
              stageText(*unlit, osg::Shader::VERTEX));
    // Without a state no mode is in force.
    EXPECT_EQ(unlit.get(), composer->getProgram(nullptr, effects).get());
    EXPECT_EQ(lit.get(), composer->getProgram(stateWithLighting(true).get(), effects).get());
}

TEST(Composition, EqualTextsShareOneProgramAcrossKeysAndComposers)
{
    const auto composer = readComposer(kTestComposer);
    const auto other = readComposer(kTestComposer);
    const auto a = readEffect(kGreenEffect);
    const auto b = readEffect("Effect B {\nType CompositionOther\n}\n");
    ASSERT_TRUE(composer.valid() && other.valid() && a.valid() && b.valid());

    const auto ab = composer->getProgram(nullptr, {a.get(), b.get()});
    const auto ba = composer->getProgram(nullptr, {b.get(), a.get()});
    ASSERT_TRUE(ab.valid() && ba.valid());
    EXPECT_NE(ab.get(), ba.get());
    EXPECT_EQ(ab->program.get(), ba->program.get());
    EXPECT_EQ(ab->program.get(), other->getProgram(nullptr, {a.get()})->program.get());
    EXPECT_EQ(quvfx::getShader("x", osg::Shader::VERTEX).get(), quvfx::getShader("x", osg::Shader::VERTEX).get());
    EXPECT_NE(quvfx::getShader("x", osg::Shader::VERTEX).get(), quvfx::getShader("x", osg::Shader::FRAGMENT).get());
    EXPECT_EQ(nullptr, quvfx::getShader("", osg::Shader::VERTEX).get());
    EXPECT_EQ(6, ab->program->getAttribBindingList().at("quvfx_VertexTangent"));
}

TEST(Composition, TheFirstEffectWinsAUniformAndADestroyedEffectLeavesTheCache)
{
    const auto composer = readComposer(kTestComposer);
    auto first = readEffect("Effect {\nType One\nFloat Amt { value 1.0 }\nShader {\nBEGIN FinalColor\nc.r = Amt;\nEND\n}\n}\n");
    const auto second = readEffect("Effect {\nType Two\nFloat Amt { value 2.0 }\n}\n");
    ASSERT_TRUE(composer.valid() && first.valid() && second.valid());
    const auto composed = composer->getProgram(nullptr, {first.get(), second.get()});
    ASSERT_TRUE(composed.valid());
    EXPECT_EQ(first->uniforms.at("Amt").get(), composed->uniforms.at("Amt").get());

    // The key of a destroyed effect goes; an effect made at the same address composes anew.
    const quvfx::Effect* gone = first.get();
    first = nullptr;
    auto again = readEffect(kGreenEffect);
    if (again.get() == gone)
    {
        EXPECT_NE(composed.get(), composer->getProgram(nullptr, {again.get(), second.get()}).get());
    }
}

TEST(Composition, RequiringADefaultEffectWithoutOneGivesNothing)
{
    const auto composer = readComposer(
        "Composer R {\nRequireDefaultEffect on\nVertex {\nBEGIN\nv\nEND\n}\nFragment {\nBEGIN\nf\nEND\n}\n}\n");
    const auto typed = readEffect("Effect {\nType Special\n}\n");
    const auto plain = readEffect("Effect { }\n");
    ASSERT_TRUE(composer.valid() && typed.valid() && plain.valid());
    EXPECT_FALSE(composer->getProgram(nullptr, {typed.get()}).valid());
    EXPECT_TRUE(composer->getProgram(nullptr, {typed.get(), plain.get()}).valid());
}

TEST(Composition, UnitsOfEqualOrderKeepTheirGatheringOrderInLongLists)
{
    std::string units;
    for (int i = 0; i < 40; ++i)
        units += "BEGIN FinalColor 5\n// unit " + std::to_string(i) + "\nEND\n";
    const auto composer = readComposer(kTestComposer);
    const auto effect = readEffect("Effect {\nShader {\nBEGIN FinalColor 9\n// last\nEND\n" + units + "}\n}\n");
    ASSERT_TRUE(composer.valid() && effect.valid());
    const auto composed = composer->getProgram(nullptr, {effect.get()});
    ASSERT_TRUE(composed.valid());
    const std::string fragment = stageText(*composed, osg::Shader::FRAGMENT);
    size_t at = 0;
    for (int i = 0; i < 40; ++i)
    {
        const size_t next = fragment.find("// unit " + std::to_string(i) + "\n", at);
        ASSERT_NE(std::string::npos, next) << "unit " << i;
        at = next;
    }
    EXPECT_LT(at, fragment.find("// last"));
}

TEST(Composition, DeepIncludeChainsStopWithOneWarning)
{
    // Global G<i> names G<i+1>; each global is added after its name's target exists.
    std::string globals;
    for (int i = 100; i >= 0; --i)
    {
        globals += "Global G" + std::to_string(i) + " {\nBEGIN FragmentHeader\n// G" + std::to_string(i);
        if (i < 100)
            globals += " uses G" + std::to_string(i + 1);
        globals += "\nEND\n}\n";
    }
    const auto composer = readComposer(kTestComposer);
    ASSERT_TRUE(composer.valid());
    std::istringstream in(globals);
    composer->addGlobals(in, "<globals string>");
    ASSERT_EQ(1u, composer->getGlobals().at("G0")->includes.count("G1"));
    const auto effect = readEffect("Effect {\nShader {\nBEGIN FinalColor\n// needs G0 here\nEND\n}\n}\n");
    ASSERT_TRUE(effect.valid());

    quvtest::NotifyCapture log(osg::WARN);
    const auto composed = composer->getProgram(nullptr, {effect.get()});
    ASSERT_TRUE(composed.valid());
    const std::string fragment = stageText(*composed, osg::Shader::FRAGMENT);
    EXPECT_NE(std::string::npos, fragment.find("// G64 uses"));
    EXPECT_EQ(std::string::npos, fragment.find("// G65 uses"));
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Composer global 'G64' includes globals nested deeper than 64 levels"},
              log.lines());
}

struct DuplicateCase
{
    const char* in;
    const char* out;
};

TEST(Composition, RepeatedUniformDeclarationsAreDroppedOnlyWhenNothingNewIsDeclared)
{
    const DuplicateCase cases[] = {
        {"", ""},
        {"a\nb", "a\nb\n\n"},
        {"a\nb\n", "a\nb\n\n"},
        {"uniform float a;\nuniform float a;\n", "uniform float a;\n\n"},
        // Another type of the same name is still a repeat.
        {"uniform float a;\nuniform int a;\n", "uniform float a;\n\n"},
        // Precision qualifiers are passed over: a and b are two names.
        {"uniform highp float a;\nuniform highp float b;\n", "uniform highp float a;\nuniform highp float b;\n\n"},
        // A comment hides nothing.
        {"// uniform float x;\nuniform float x;\n", "// uniform float x;\nuniform float x;\n\n"},
        {"/* uniform float x; */ uniform float y;\nuniform float x;\n",
         "/* uniform float x; */ uniform float y;\nuniform float x;\n\n"},
        // A list counts every name; it goes only when all were seen.
        {"uniform float a;\nuniform float a, b;\nuniform float b, a;\n", "uniform float a;\nuniform float a, b;\n\n"},
        {"uniform vec4 t[3];\nuniform vec4 t[3];\n", "uniform vec4 t[3];\n\n"},
        {"uniform float a = 1.0;\nuniform float a = 2.0;\n", "uniform float a = 1.0;\n\n"},
        {"layout(location = 0) uniform float a;\nuniform float a;\n", "layout(location = 0) uniform float a;\n\n"},
        {"uniform float a;\r\nfloat x;\runiform float a;\n", "uniform float a;\nfloat x;\n\n"},
        {"#define uniform_count 2\n#define uniform_count 2\n", "#define uniform_count 2\n#define uniform_count 2\n\n"},
    };
    for (const DuplicateCase& c : cases)
    {
        std::string text = c.in;
        quvfx::EffectComposer::removeDuplicateUniforms(text);
        EXPECT_EQ(c.out, text) << "from: " << c.in;
    }
}

TEST(Composition, TheGlobalsHeaderIsDeclaredOnceWhenTwoUnitsNameIt)
{
    const auto composer = readComposer(kTestComposer);
    const auto effect = readEffect("Effect {\nShader {\nBEGIN FinalColor\nc.r = osg_FrameTime;\nEND\n"
                                   "BEGIN FinalColor\nc.g = osg_FrameTime;\nEND\n}\n}\n");
    ASSERT_TRUE(composer.valid() && effect.valid());
    const auto composed = composer->getProgram(nullptr, {effect.get()});
    ASSERT_TRUE(composed.valid());
    const std::string fragment = stageText(*composed, osg::Shader::FRAGMENT);
    const size_t first = fragment.find("uniform float osg_FrameTime;");
    ASSERT_NE(std::string::npos, first) << fragment;
    EXPECT_EQ(std::string::npos, fragment.find("uniform float osg_FrameTime;", first + 1));
}

TEST(Composition, FreeTextureUnitsAreThoseNoStateSetOnTheStackBinds)
{
    // The state tracks four units; two state sets bind textures at units 0 and 1.
    osg::ref_ptr<osg::State> state = new osg::State;
    state->haveAppliedTextureAttribute(3, osg::StateAttribute::TEXTURE);
    osg::ref_ptr<osg::StateSet> first = new osg::StateSet;
    first->setTextureAttribute(0, new osg::Texture2D);
    osg::ref_ptr<osg::StateSet> second = new osg::StateSet;
    second->setTextureAttribute(1, new osg::Texture2D);
    state->pushStateSet(first.get());
    state->pushStateSet(second.get());
    std::vector<unsigned> units = {9};
    quvfx::getFreeTextureUnits(*state, units);
    EXPECT_EQ((std::vector<unsigned>{2, 3}), units);
    state->popAllStateSets();
}

} // namespace
