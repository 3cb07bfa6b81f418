// Effects and effect composers through the facade: reading from texts and
// files, properties by name, enabling, detaching, composer membership and
// globals, registration and removal.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvTexture.h"
#include "tests/effects/core/ComposerTexts.h"
#include "tests/render/WindowPixels.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/RecordingClusterHandler.h"

#include <gtest/gtest.h>
#include <osg/Group>
#include <osgDB/FileUtils>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using Lines = std::vector<std::string>;

const char* const kPropertyEffect = "Effect Props {\nType facadeProps\n"
                                    "Int I { value 3 }\nFloat V { value 1 2 3 4 }\n"
                                    "Matrix3 M { value 1 2 3 4 5 6 7 8 9 }\nBool B { value 1 1 }\n"
                                    "Texture2D T { }\n}\n";

std::string effectOfType(const std::string& type) { return "Effect {\nType " + type + "\n}\n"; }

std::vector<float> property(int id, const char* name, int capacity = 16)
{
    std::vector<float> out(capacity, -99.0f);
    out.resize(engine().Effect_GetProperty(id, name, out.data(), capacity));
    return out;
}

// The composers of these tests go when each test does: composers keep a
// process-wide register that static destruction may end first.
class EffectFacade : public ::testing::Test
{
protected:
    void TearDown() override { context().effectComposers.clear(); }

    // A node whose model is an empty group; its id.
    int addGroupNode() { return quvtest::addModel(engine(), new osg::Group, 0, -1); }
};

TEST_F(EffectFacade, ATextIsAFileUnlessItCannotBeAFileName)
{
    std::ofstream("local.quvfx") << "Effect FromFile {\nType fileType\n}\n";
    struct Case
    {
        const char* text;
        const char* name; // null: refused
        const char* type;
        Lines log;
    };
    const Case cases[] = {
        {"Effect E { }", nullptr, nullptr, {"** ERROR: Failed to open effect file: 'Effect E { }'"}},
        {"Effect E {\n}\n", "E", "default", {}},
        {"Effect {\nType Glow\n}\n", "", "Glow", {}},
        {"local.quvfx", "FromFile", "fileType", {}},
        {"Nothing {\n}\n", nullptr, nullptr, {"** ERROR: Failed to load effect definition"}},
        {nullptr, nullptr, nullptr, {"** ERROR: Failed to open effect file: ''"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        quvtest::NotifyCapture log(osg::WARN);
        const int id = engine().AddEffect(c.text);
        EXPECT_EQ(c.log, log.lines());
        if (!c.name)
        {
            EXPECT_EQ(-1, id);
            continue;
        }
        ASSERT_NE(-1, id);
        EXPECT_STREQ(c.name, engine().Effect_GetName(id));
        EXPECT_STREQ(c.type, engine().Effect_GetTypeName(id));
        EXPECT_EQ(id, QuvEffect::GetEffectID(context().effects.get(id)->getEffect()));
        EXPECT_TRUE(engine().Effect_Remove(id));
    }

    // Every call reads a fresh effect.
    const int first = engine().AddEffect("local.quvfx");
    const int second = engine().AddEffect("local.quvfx");
    EXPECT_NE(context().effects.get(first)->getEffect(), context().effects.get(second)->getEffect());
}

TEST_F(EffectFacade, ComposersAndGlobalsReadLikeEffectsAndFilesAreCaptured)
{
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddEffectComposer("nope.quvfx"));
    EXPECT_EQ(-1, engine().AddEffectComposer("Composer X {\n}\n"));
    EXPECT_EQ((Lines{"** ERROR: Failed to open effect composer file: 'nope.quvfx'",
                     "** ERROR: Composer definition does not contain vertex shader",
                     "** ERROR: Failed to load effect composer definition"}),
              log.lines());

    const int composer = engine().AddEffectComposer(quvtest::kTestComposer);
    ASSERT_NE(-1, composer);
    EXPECT_STREQ("Test", engine().EffectComposer_GetName(composer));
    EXPECT_STREQ("Test", context().effectComposers.get(composer)->getAttribute()->getName().c_str());

    log.clear();
    engine().EffectComposer_AddGlobals(composer, "nope.glsl");
    EXPECT_EQ(Lines{"** ERROR: Failed to open effect globals file: 'nope.glsl'"}, log.lines());
    engine().EffectComposer_AddGlobals(composer, "Global Tint {\nBEGIN FragmentHeader\nfloat Tint;\nEND\n}\n");
    EXPECT_EQ(1u, context().effectComposers.get(composer)->getComposer()->getGlobals().count("Tint"));
    std::ofstream("more.glsl") << "Global More {\nBEGIN VertexHeader\nfloat More;\nEND\n}\n";

    // Files read while capture is on are recorded by the path found.
    std::ofstream("after.quvfx") << "Effect {\n}\n";
    engine().Resource_SetCapture(true);
    const int scene = engine().AddEffectComposer("fx/scene_composer.quvfx");
    engine().EffectComposer_AddGlobals(scene, "more.glsl");
    engine().Resource_SetCapture(false);
    EXPECT_NE(-1, engine().AddEffect("after.quvfx"));
    ASSERT_NE(-1, scene);
    EXPECT_EQ(1u, context().effectComposers.get(scene)->getComposer()->getGlobals().count("More"));
    std::list<std::string> captured;
    engine().Resource_GetCaptured(captured);
    const std::string composerPath = osgDB::findDataFile("fx/scene_composer.quvfx");
    EXPECT_NE(std::string::npos, composerPath.find("resources/fx/scene_composer.quvfx"));
    const auto recorded = [&](const std::string& path) {
        return std::find(captured.begin(), captured.end(), path) != captured.end();
    };
    EXPECT_TRUE(recorded(composerPath));
    EXPECT_TRUE(recorded(osgDB::findDataFile("more.glsl")));
    EXPECT_FALSE(recorded(osgDB::findDataFile("after.quvfx")));
}

TEST_F(EffectFacade, PropertiesAreSetAndReadByTheirUniformsType)
{
    const int id = engine().AddEffect(kPropertyEffect);
    ASSERT_NE(-1, id);
    EXPECT_EQ(std::vector<float>{3.0f}, property(id, "I"));
    EXPECT_EQ((std::vector<float>{1, 1}), property(id, "B"));

    quvtest::NotifyCapture log(osg::WARN);
    const float eight[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    engine().Effect_SetProperty(id, "M", eight, 8);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}), property(id, "M"));
    const float ten[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    engine().Effect_SetProperty(id, "M", ten, 10);
    EXPECT_EQ((std::vector<float>{10, 11, 12, 13, 14, 15, 16, 17, 18}), property(id, "M"));
    EXPECT_EQ((std::vector<float>{}), property(id, "V", 2));
    EXPECT_EQ((std::vector<float>{}), property(id, "T"));
    engine().Effect_SetProperty(id, "nope", ten, 1);
    EXPECT_EQ((Lines{"** WARNING: Effect property 'M' requires 9 values, only 8 provided.",
                     "** WARNING: Effect property 'V' requires 4 values, only 2 provided.",
                     "** WARNING: Invalid effect property name: 'T'",
                     "** WARNING: Invalid effect property name: 'nope'"}),
              log.lines());

    log.clear();
    const float truncated[1] = {-2.7f};
    engine().Effect_SetProperty(id, "I", truncated, 1);
    EXPECT_EQ(std::vector<float>{-2.0f}, property(id, "I"));
    const float huge[1] = {1e20f};
    engine().Effect_SetProperty(id, "I", huge, 1);
    EXPECT_EQ(std::vector<float>{2147483647.0f}, property(id, "I"));
    const float flags[2] = {0.0f, std::nanf("")};
    engine().Effect_SetProperty(id, "B", flags, 2);
    EXPECT_EQ((std::vector<float>{0, 1}), property(id, "B"));
    EXPECT_EQ(0, engine().Effect_GetProperty(id, nullptr, nullptr, 4));
    engine().Effect_SetProperty(id, nullptr, ten, 1);

    // The remove flags are a property of the handle.
    EXPECT_EQ(std::vector<float>{0.0f}, property(id, "effect.remove_flags"));
    engine().Effect_SetProperty(id, "effect.remove_flags", ten, 0);
    EXPECT_EQ(std::vector<float>{0.0f}, property(id, "effect.remove_flags"));
    const float three[1] = {3.9f};
    engine().Effect_SetProperty(id, "effect.remove_flags", three, 1);
    EXPECT_EQ(std::vector<float>{3.0f}, property(id, "effect.remove_flags"));
    EXPECT_EQ(std::vector<float>{}, property(id, "effect.remove_flags", 0));
    EXPECT_EQ(Lines{}, log.lines());

    // Textures by texture id; value properties are no texture properties.
    const int texture = engine().AddBlankTexture(1, 0, 2, 2, 1);
    ASSERT_NE(-1, texture);
    engine().Effect_SetTextureProperty(id, "T", texture, 0);
    EXPECT_EQ(engine().Tex_Get(texture, 0)->GetTexture(),
              context().effects.get(id)->getEffect()->textures.at("T")->texture.get());
    engine().Effect_SetTextureProperty(id, "I", texture, 0);
    engine().Effect_SetTextureProperty(id, "T", texture + 100, 0);
    EXPECT_EQ(Lines{"** WARNING: Invalid effect property name: 'I'"}, log.lines());
}

TEST_F(EffectFacade, EnablingTogglesOrSets)
{
    const int id = engine().AddEffect("Effect {\n}\n");
    EXPECT_TRUE(engine().Effect_GetEnabled(id));
    engine().Effect_SetEnabled(id, -1);
    EXPECT_FALSE(engine().Effect_GetEnabled(id));
    engine().Effect_SetEnabled(id, -1);
    EXPECT_TRUE(engine().Effect_GetEnabled(id));
    engine().Effect_SetEnabled(id, 0);
    EXPECT_FALSE(engine().Effect_GetEnabled(id));
    engine().Effect_SetEnabled(id, 7);
    EXPECT_TRUE(engine().Effect_GetEnabled(id));
}

TEST_F(EffectFacade, TheRemoveFlagsDecideWhetherARemovedEffectKeepsWorking)
{
    const int composer = engine().AddEffectComposer(quvtest::kTestComposer);
    for (int flags : {0, 1, 2, 3})
    {
        SCOPED_TRACE(flags);
        const int node = addGroupNode();
        const int id = engine().AddEffect(effectOfType("removeFlags").c_str());
        osg::ref_ptr<QuvEffect> effect = context().effects.get(id);
        engine().Node_ApplyEffect(node, id, "", 0);
        engine().EffectComposer_AddEffect(composer, id);
        ASSERT_EQ(1u, effect->getAttribute()->getNumParents());
        const float value = static_cast<float>(flags);
        engine().Effect_SetProperty(id, "effect.remove_flags", &value, 1);

        EXPECT_TRUE(engine().Effect_Remove(id));
        EXPECT_FALSE(engine().Effect_Remove(id));
        EXPECT_EQ(-1, effect->GetID());
        EXPECT_EQ(-1, QuvEffect::GetEffectID(effect->getEffect()));
        EXPECT_EQ(nullptr, effect->getAttribute()->getUserData());
        EXPECT_EQ((flags & 1) ? 0u : 1u, effect->getAttribute()->getNumParents());
        EXPECT_EQ((flags & 2) ? 0u : 1u, effect->getEffect()->getComposers().size());
        // A removed effect's id is no member of the list even while the composer holds it.
        std::list<int> list;
        engine().EffectComposer_GetEffectList(composer, list);
        EXPECT_TRUE(list.empty());
        engine().EffectComposer_ClearEffects(composer);
        engine().Node_Remove(node, true);
    }
}

TEST_F(EffectFacade, UnapplyDetachesFromStateSetsOrComposersByItsFlags)
{
    const int composer = engine().AddEffectComposer(quvtest::kTestComposer);
    const int node = addGroupNode();
    const int id = engine().AddEffect(effectOfType("unapplyFlags").c_str());
    QuvEffect* effect = context().effects.get(id);
    const auto apply = [&] {
        engine().Node_ApplyEffect(node, id, "", 0);
        engine().EffectComposer_AddEffect(composer, id);
    };
    apply();
    engine().Effect_Unapply(id, 4);
    EXPECT_EQ(1u, effect->getAttribute()->getNumParents());
    EXPECT_EQ(1u, effect->getEffect()->getComposers().size());
    engine().Effect_Unapply(id, 1);
    EXPECT_EQ(0u, effect->getAttribute()->getNumParents());
    EXPECT_EQ(1u, effect->getEffect()->getComposers().size());
    apply();
    engine().Effect_Unapply(id, 2);
    EXPECT_EQ(1u, effect->getAttribute()->getNumParents());
    EXPECT_EQ(0u, effect->getEffect()->getComposers().size());

    // A composer is taken off its state sets by Unapply, not by removal.
    const int second = addGroupNode();
    engine().Node_ApplyEffectComposer(node, composer, "", 0);
    engine().Node_ApplyEffectComposer(second, composer, "", 0);
    osg::ref_ptr<QuvEffectComposer> handle = context().effectComposers.get(composer);
    EXPECT_EQ(2u, handle->getAttribute()->getNumParents());
    engine().EffectComposer_Unapply(composer);
    EXPECT_EQ(0u, handle->getAttribute()->getNumParents());
    engine().Node_ApplyEffectComposer(node, composer, "", 0);
    EXPECT_TRUE(engine().EffectComposer_Remove(composer));
    EXPECT_EQ(1u, handle->getAttribute()->getNumParents());
    EXPECT_EQ(nullptr, handle->getComposer()->getUserData());
    EXPECT_EQ(-1, handle->GetID());
    engine().Node_Remove(node, true);
    engine().Node_Remove(second, true);
}

TEST_F(EffectFacade, AComposerHoldsOneEffectPerTypeAndListsTheRegisteredOnes)
{
    const int composer = engine().AddEffectComposer(quvtest::kTestComposer);
    const int first = engine().AddEffect(effectOfType("listA").c_str());
    const int second = engine().AddEffect(effectOfType("listA").c_str());
    const int other = engine().AddEffect(effectOfType("listB").c_str());
    engine().EffectComposer_AddEffect(composer, first);
    engine().EffectComposer_AddEffect(composer, second);
    engine().EffectComposer_AddEffect(composer, other);
    engine().EffectComposer_AddEffect(composer, other + 100);
    std::list<int> list{42};
    engine().EffectComposer_GetEffectList(composer, list);
    EXPECT_EQ((std::list<int>{42, second, other}), list);

    // Only the composer's own effect of a Type is let go of.
    engine().EffectComposer_RemoveEffect(composer, first);
    list.clear();
    engine().EffectComposer_GetEffectList(composer, list);
    EXPECT_EQ((std::list<int>{second, other}), list);
    engine().EffectComposer_RemoveEffect(composer, second);
    list.clear();
    engine().EffectComposer_GetEffectList(composer, list);
    EXPECT_EQ((std::list<int>{other}), list);

    // An effect the composer holds that never had an id is skipped.
    osg::ref_ptr<quvfx::Effect> unregistered = new quvfx::Effect;
    unregistered->typeId = quvfx::Effect::getTypeID("listC", true);
    context().effectComposers.get(composer)->getComposer()->addEffect(unregistered.get());
    list.clear();
    engine().EffectComposer_GetEffectList(composer, list);
    EXPECT_EQ((std::list<int>{other}), list);
    engine().EffectComposer_ClearEffects(composer);
    list.clear();
    engine().EffectComposer_GetEffectList(composer, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(EffectFacade, RegistrationReachesResourceContextsAndTheClusterAndFreedIdsAreReused)
{
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    const int resources = engine().AddResourceContext();
    engine().ResourceContext_Push(resources);
    const int effect = engine().AddEffect("Effect {\n}\n");
    const int composer = engine().AddEffectComposer(quvtest::kTestComposer);
    EXPECT_TRUE(engine().Effect_Remove(effect));
    const int reused = engine().AddEffect("Effect {\n}\n");
    EXPECT_EQ(effect, reused);
    engine().ResourceContext_Pop();
    EXPECT_TRUE(engine().ResourceContext_Remove(resources));
    engine().Cluster_SetHandler(nullptr);

    const std::uint64_t mask = engine().Cluster_GetMask();
    using Report = quvtest::RecordingClusterHandler::ObjectReport;
    const std::vector<Report> added{{unsigned(effect), 25, mask}, {unsigned(composer), 26, mask},
                                    {unsigned(reused), 25, mask}};
    EXPECT_EQ(added, std::vector<Report>(cluster->added.end() - 3, cluster->added.end()));
    ASSERT_GE(cluster->removed.size(), 3u);
    EXPECT_EQ((Report{unsigned(effect), 25, mask}), cluster->removed[0]);
    // The resource context took the other two with it.
    EXPECT_EQ(nullptr, engine().Effect_GetName(reused));
    EXPECT_EQ(nullptr, engine().EffectComposer_GetName(composer));
}

TEST_F(EffectFacade, MembersOnAFreeIdAnswerTheirDefaults)
{
    const int free = engine().AddEffect("Effect {\n}\n");
    const int freeComposer = engine().AddEffectComposer(quvtest::kTestComposer);
    engine().Effect_Remove(free);
    engine().EffectComposer_Remove(freeComposer);
    for (int id : {free, freeComposer, -1, 1000})
    {
        SCOPED_TRACE(id);
        quvtest::NotifyCapture log(osg::WARN);
        float out[4] = {7, 7, 7, 7};
        const float values[4] = {1, 1, 1, 1};
        EXPECT_FALSE(engine().Effect_Remove(id));
        EXPECT_FALSE(engine().EffectComposer_Remove(id));
        EXPECT_FALSE(engine().Effect_GetEnabled(id));
        EXPECT_EQ(0, engine().Effect_GetProperty(id, "effect.remove_flags", out, 4));
        EXPECT_EQ(7.0f, out[0]);
        EXPECT_EQ(nullptr, engine().Effect_GetName(id));
        EXPECT_EQ(nullptr, engine().Effect_GetTypeName(id));
        EXPECT_EQ(nullptr, engine().EffectComposer_GetName(id));
        std::list<int> list{5};
        engine().EffectComposer_GetEffectList(id, list);
        EXPECT_EQ(std::list<int>{5}, list);
        engine().Effect_SetProperty(id, "x", values, 4);
        engine().Effect_SetEnabled(id, 1);
        engine().Effect_Unapply(id, 3);
        engine().Effect_SetTextureProperty(id, "x", 0, 0);
        engine().EffectComposer_Unapply(id);
        engine().EffectComposer_AddGlobals(id, "nope.glsl");
        engine().EffectComposer_AddEffect(id, id);
        engine().EffectComposer_RemoveEffect(id, id);
        engine().EffectComposer_ClearEffects(id);
        EXPECT_EQ(Lines{}, log.lines());
    }
}

} // namespace
