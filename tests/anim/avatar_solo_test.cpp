// Avatars through the facade: loading and the core-model cache, the
// failure lines, names and numbers, speeds, states, reset, animation events
// and the id they carry for clones and installed models.

#include "anim/QuvAvatar.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osgDB/Registry>

#include <cmath>
#include <limits>
#include <list>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

using avatartest::AnimationEvents;
using avatartest::avatarOf;
using Entry = AnimationEvents::Entry;

class Avatars : public avatartest::AvatarTest
{
protected:
    void TearDown() override
    {
        if (events)
            engine().Event_Unregister(events.get());
    }

    // Registers the event recorder for both animation events.
    void listen()
    {
        events = new AnimationEvents;
        engine().Event_Register(18, events.get(), 0);
        engine().Event_Register(34, events.get(), 0);
    }

    osg::ref_ptr<AnimationEvents> events;
};

TEST_F(Avatars, AnAvatarNamesItsAnimationsMeshesMorphsAndVariables)
{
    const int id = addAvatar();
    ASSERT_GE(id, 0);
    EXPECT_EQ(2, engine().Node_GetType(id));
    std::list<std::string> names = {"kept"};
    engine().Avatar_GetAnimationNames(id, names);
    EXPECT_EQ((std::list<std::string>{"kept", "walk", "wave"}), names);
    EXPECT_EQ(1, engine().Avatar_GetAnimation(id, "walk"));
    EXPECT_EQ(2, engine().Avatar_GetAnimation(id, "wave"));
    EXPECT_EQ(-1, engine().Avatar_GetAnimation(id, "run"));
    EXPECT_EQ(0, engine().Avatar_GetMesh(id, "body"));
    EXPECT_EQ(-1, engine().Avatar_GetMesh(id, "face"));
    EXPECT_EQ(0, engine().Avatar_GetMorphID(id, "grow"));
    names.clear();
    engine().Avatar_GetMeshNames(id, names);
    engine().Avatar_GetMorphNames(id, names);
    EXPECT_EQ((std::list<std::string>{"body", "grow"}), names);
    EXPECT_FLOAT_EQ(1.0f, engine().Avatar_GetDuration(id, 1));
    EXPECT_FLOAT_EQ(0.5f, engine().Avatar_GetDuration(id, 2));
    EXPECT_STREQ("2", engine().Avatar_GetConfigVariable(id, "height", "x"));
    EXPECT_STREQ(path.c_str(), avatarOf(id)->GetObjectName());

    // Members of another kind's id, or of no id, answer their defaults.
    const int group = engine().AddGroup(0, -1);
    const char* fallback = "fallback";
    for (int bad : {group, 9999, -1})
    {
        EXPECT_EQ(fallback, engine().Avatar_GetConfigVariable(bad, "height", fallback));
        EXPECT_EQ(-1, engine().Avatar_GetAnimation(bad, "walk"));
        EXPECT_FLOAT_EQ(0.0f, engine().Avatar_GetSpeed(bad, -1));
        std::list<std::string> untouched = {"x"};
        engine().Avatar_GetAnimationNames(bad, untouched);
        EXPECT_EQ(std::list<std::string>{"x"}, untouched);
    }
}

TEST_F(Avatars, AMissingFileGivesTwoErrorLinesAndAnUnreadableOneOne)
{
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, engine().AddAvatar(0, -1, "absent.cfg", 0));
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Could not find avatar file: absent.cfg",
                                        "** ERROR: Failed to load avatar file: absent.cfg"}),
              log.lines());

    log.clear();
    const std::string broken = folder.write("broken.cfg", "mesh=body.xmf\n");
    EXPECT_EQ(-1, engine().AddAvatar(0, -1, broken.c_str(), 0));
    EXPECT_EQ(1, log.countLine("** ERROR: Failed to load avatar file: " + broken));
    EXPECT_EQ(0, log.countLine("** ERROR: Could not find avatar file: " + broken));
    EXPECT_EQ(nullptr, osgDB::Registry::instance()->getFromObjectCache(broken));
    EXPECT_EQ(-1, engine().AddAvatar(99, -1, path.c_str(), 0)); // no scene 99
}

TEST_F(Avatars, ASecondLoadComesFromTheCacheAndCaptureRecordsOnlyFreshFiles)
{
    QuvGlobalState& global = QuvGlobalState::get();
    global.captureOn = true;
    global.clearCapturedNames();
    const int first = addAvatar();
    const std::set<std::string> fresh = global.getCapturedNames();
    EXPECT_EQ(1u, fresh.count(path));
    EXPECT_EQ(1u, fresh.count(folder.file("walk.xaf")));
    EXPECT_EQ(7u, fresh.size());

    global.clearCapturedNames();
    quvtest::NotifyCapture log;
    const int second = addAvatar();
    EXPECT_TRUE(global.getCapturedNames().empty());
    EXPECT_EQ(1, log.countLine("** INFO: Loading avatar file '" + path + "' from cache"));
    EXPECT_EQ(avatarOf(first)->getCoreModel(), avatarOf(second)->getCoreModel());
    EXPECT_NE(avatarOf(first)->getCharacterModel(), avatarOf(second)->getCharacterModel());
    global.captureOn = false;

    // The cache lets go of the core model with the last avatar that used it.
    engine().Node_Remove(first, false);
    EXPECT_NE(nullptr, osgDB::Registry::instance()->getFromObjectCache(path));
    engine().Node_Remove(second, false);
    EXPECT_EQ(nullptr, osgDB::Registry::instance()->getFromObjectCache(path));
}

TEST_F(Avatars, AnimationsLeftForTheirFirstUseAreNotReadByTheLoad)
{
    QuvGlobalState& global = QuvGlobalState::get();
    global.captureOn = true;
    global.clearCapturedNames();
    const int id = addAvatar(0x40);
    EXPECT_EQ(0u, global.getCapturedNames().count(folder.file("walk.xaf")));
    EXPECT_EQ(1u, global.getCapturedNames().count(folder.file("skeleton.xsf")));
    EXPECT_TRUE(engine().Avatar_ForceAnimationLoad(id, 1));
    EXPECT_EQ(1u, global.getCapturedNames().count(folder.file("walk.xaf")));
    global.captureOn = false;
}

// The number of nodes in the table.
int liveNodes()
{
    int count = 0;
    QuvEngineState::get().context().nodes.forEach([&](int, QuvNode*) { ++count; });
    return count;
}

// Records how many nodes the table held each time other script threads are
// let in and each time the bracket closes again.
class CountingYield : public QuvYieldImplementation
{
public:
    void beginYield() override { opened.push_back(liveNodes()); }
    void endYield() override { closed.push_back(liveNodes()); }
    std::vector<int> opened;
    std::vector<int> closed;
};

TEST_F(Avatars, OtherScriptThreadsRunOnlyWhileTheFilesAreRead)
{
    osg::ref_ptr<CountingYield> yield = new CountingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    const int before = liveNodes();
    const int id = addAvatar();
    const std::string face = folder.write("f.face", "face { geometry g { } }");
    const int faceId = engine().AddFace(0, -1, face.c_str());
    QuvYieldManager::get().setYieldImplementation(nullptr);
    ASSERT_GE(id, 0);
    ASSERT_GE(faceId, 0);
    // One bracket each, closed again before the new node entered the table.
    EXPECT_EQ((std::vector<int>{before, before + 1}), yield->opened);
    EXPECT_EQ((std::vector<int>{before, before + 1}), yield->closed);
}

TEST_F(Avatars, SpeedsNotAboveZeroStoreZeroAndAnInactiveAvatarStandsStill)
{
    const int id = addAvatar();
    const struct
    {
        float speed;
        int animation;
    } cases[] = {{-2.5f, -1}, {std::numeric_limits<float>::quiet_NaN(), -1}, {-2.5f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
    {
        engine().Avatar_SetSpeed(id, 3.0f, c.animation);
        engine().Avatar_SetSpeed(id, c.speed, c.animation);
        EXPECT_EQ(0.0f, engine().Avatar_GetSpeed(id, c.animation)) << c.speed << " " << c.animation;
    }
    engine().Avatar_ExecuteState(id, 1, 0, 0, 1, false, 0, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, engine().Avatar_GetSpeed(id, 1));
    engine().Avatar_SetSpeed(id, -1.0f, 1);
    EXPECT_FLOAT_EQ(0.0f, engine().Avatar_GetSpeed(id, 1));

    osgCal3D::Model* model = avatarOf(id)->getCharacterModel();
    avatarOf(id)->SetObjectActive(false);
    engine().Avatar_SetSpeed(id, 1.5f, -1);
    EXPECT_FLOAT_EQ(1.5f, engine().Avatar_GetSpeed(id, -1));
    EXPECT_EQ(0.0f, model->timeScale);
    avatarOf(id)->SetObjectActive(true);
    EXPECT_FLOAT_EQ(1.5f, model->timeScale);
}

TEST_F(Avatars, StatesTimesAndTheRunningQueries)
{
    const int id = addAvatar();
    engine().Avatar_BlendState(id, 1, 1.0f, 0.0f);
    EXPECT_TRUE(engine().Avatar_GetCycleRunning(id, 1));
    EXPECT_TRUE(engine().Avatar_GetCycleRunning(id, 0));
    EXPECT_FALSE(engine().Avatar_GetActionRunning(id, 0));
    engine().Avatar_SetAnimationTime(id, 0, 0.75f);
    EXPECT_FLOAT_EQ(0.75f, engine().Avatar_GetAnimationTime(id, 0));
    engine().Avatar_ExecuteState(id, 2, 0, 0, 1, false, 0.25f, 0);
    EXPECT_TRUE(engine().Avatar_GetActionRunning(id, 2));
    EXPECT_FLOAT_EQ(0.25f, engine().Avatar_GetAnimationTime(id, 2));

    // State 0 is setCycle(-1, delay): the cycles fade out over the delay.
    engine().Avatar_SetState(id, 0, 0.5f);
    EXPECT_TRUE(engine().Avatar_GetCycleRunning(id, 1));
    step(id, 0.6f);
    EXPECT_FALSE(engine().Avatar_GetCycleRunning(id, 0));
    engine().Avatar_SetState(id, 2, 0.0f);
    EXPECT_TRUE(engine().Avatar_GetCycleRunning(id, 2));
    engine().Avatar_ClearCycle(id, 2, 0.0f);
    EXPECT_FALSE(engine().Avatar_GetCycleRunning(id, 2));
    EXPECT_TRUE(engine().Avatar_ForceAnimationLoad(id, 1));
    EXPECT_FALSE(engine().Avatar_ForceAnimationLoad(id, 3));
}

TEST_F(Avatars, ResetStopsEveryAnimationAndRestoresTheDefaults)
{
    const int id = addAvatar();
    osgCal3D::Model* model = avatarOf(id)->getCharacterModel();
    engine().Avatar_BlendState(id, 1, 1.0f, 0.0f);
    engine().Avatar_ExecuteState(id, 2, 0, 0, 1, false, 0, 0);
    engine().Avatar_SetSpeed(id, 2.0f, -1);
    engine().Avatar_SetSpeed(id, 3.0f, 0);
    engine().Avatar_SetUpdateRate(id, 10.0f);
    engine().Avatar_SetLOD(id, 0.5f);
    avatarOf(id)->Reset();
    EXPECT_FALSE(engine().Avatar_GetCycleRunning(id, 0));
    EXPECT_FALSE(engine().Avatar_GetActionRunning(id, 0));
    EXPECT_FLOAT_EQ(1.0f, engine().Avatar_GetSpeed(id, -1));
    EXPECT_FLOAT_EQ(1.0f, engine().Avatar_GetSpeed(id, 0));
    EXPECT_FLOAT_EQ(1.0f, model->timeScale);
    EXPECT_EQ(0.0f, model->updateRate);
}

TEST_F(Avatars, AnimationEventsAreBuiltOnlyWhileAHandlerListens)
{
    const int id = addAvatar();
    engine().Avatar_ExecuteState(id, 2, 0, 0, 1, false, 0, 0);
    step(id, 1.0f);
    listen();
    engine().Avatar_ExecuteState(id, 2, 0, 0.1f, 1, false, 0, 0);
    step(id, 0.45f);
    step(id, 0.1f);
    EXPECT_EQ((std::vector<Entry>{{34, id, 2, false}, {18, id, 2, false}}), events->entries);

    events->entries.clear();
    engine().Avatar_BlendState(id, 1, 1.0f, 0.0f);
    engine().Avatar_ClearState(id, 1, 0.0f);
    EXPECT_EQ((std::vector<Entry>{{34, id, 1, true}, {18, id, 1, true}}), events->entries);

    engine().Event_Unregister(events.get());
    events->entries.clear();
    engine().Avatar_ExecuteState(id, 2, 0, 0, 1, false, 0, 0);
    step(id, 1.0f);
    EXPECT_TRUE(events->entries.empty());
}

TEST_F(Avatars, EventsCarryTheIdOfALivingAvatarOfTheModel)
{
    listen();
    const int original = addAvatar();
    const int clone = engine().Node_Clone(0, -1, original);
    ASSERT_GE(clone, 0);
    EXPECT_EQ(avatarOf(original)->getCharacterModel(), avatarOf(clone)->getCharacterModel());
    engine().Node_Remove(original, false);
    engine().Avatar_ExecuteState(clone, 2, 0, 0, 1, false, 0, 0);
    step(clone, 1.0f);
    ASSERT_FALSE(events->entries.empty());
    EXPECT_EQ(clone, events->entries.back().avatar);

    // A model installed later leads to the avatar too.
    QuvAvatar* avatar = avatarOf(clone);
    osg::ref_ptr<osgCal3D::Model> installed = new osgCal3D::Model(avatar->getCoreModel());
    avatar->setModel(avatar->getCoreModel(), installed.get());
    events->entries.clear();
    engine().Avatar_ExecuteState(clone, 1, 0, 0, 1, false, 0, 0);
    step(clone, 1.5f);
    EXPECT_EQ((std::vector<Entry>{{34, clone, 1, false}, {18, clone, 1, false}}), events->entries);

    // A copy has a model of its own.
    const int copy = engine().Node_Copy(0, -1, clone);
    ASSERT_GE(copy, 0);
    EXPECT_NE(avatarOf(copy)->getCharacterModel(), avatar->getCharacterModel());
    events->entries.clear();
    engine().Avatar_ExecuteState(copy, 1, 0, 0, 1, false, 0, 0);
    step(copy, 1.5f);
    EXPECT_EQ(copy, events->entries.back().avatar);

    // With every avatar of a model gone, its notices carry nothing.
    osg::ref_ptr<osgCal3D::Model> orphan = avatarOf(copy)->getCharacterModel();
    engine().Node_Remove(copy, false);
    events->entries.clear();
    orphan->startAction(0, 0, 0, 1, false, 0, 0);
    orphan->update(1.5f);
    EXPECT_TRUE(events->entries.empty());
}

TEST_F(Avatars, MeshesHideByNameAndMorphsBlend)
{
    const int id = addAvatar();
    quvtest::NotifyCapture log(osg::WARN);
    engine().Node_SetVisible(id, 0, "body", 0);
    EXPECT_FALSE(engine().Node_GetVisible(id, "body", 0));
    EXPECT_TRUE(engine().Node_GetVisible(id, nullptr, 0));
    engine().Node_SetVisible(id, 0, "face", 0);
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Could not find subchild with name: 'face'"}, log.lines());
    engine().Avatar_SetMeshMorph(id, 0, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, engine().Avatar_GetMeshMorph(id, 0));
    engine().Avatar_ClearMorph(id);
    EXPECT_FLOAT_EQ(0.0f, engine().Avatar_GetMeshMorph(id, 0));
}

} // namespace
