// Members whose float sizes a loop, a buffer, a count or a time step refuse a
// value that is not finite: each refused call logs one warning that names the
// member and leaves the old value (getters give their failure value). Before,
// an infinite speed or time walked a looping path without end, and a NaN
// timer held up every timer behind it.

#include "anim/QuvAvatar.h"
#include "core/EventHandler.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "tests/anim/AvatarTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <osg/AnimationPath>
#include <osg/Matrixf>
#include <osg/MatrixTransform>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Calls `refuse` with each value; every call must log the member's warning
// exactly once and leave what `kept` checks as it was.
void expectRefused(const std::string& member, const std::function<void(float)>& refuse,
                   const std::function<bool()>& kept,
                   std::initializer_list<float> values = {kInfinity, -kInfinity, kNaN})
{
    for (float value : values)
    {
        quvtest::NotifyCapture log;
        refuse(value);
        EXPECT_EQ(1, log.countLine("** WARNING: " + member + " refused a non-finite value"))
            << member << "(" << value << "): " << log.text();
        EXPECT_TRUE(kept()) << member << "(" << value << ")";
    }
}

// A path through x = 0, 1, 0 at times 0, 1, 2 that repeats (loop mode 1) at
// a constant speed of one unit a second, running: the walks over its
// distances never end on their own.
int loopingPath()
{
    const int path = engine().AddAnimationPath();
    const float keys[][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}};
    for (const auto& key : keys)
    {
        const int point = engine().AddControlPoint();
        engine().ControlPoint_SetData(point, 0, key[1], 0.0f, 0.0f, 0.0f);
        engine().Path_AddControlPoint(path, point, key[0]);
    }
    engine().Path_SetLoopMode(path, 1);
    engine().Path_SetConstantSpeed(path, 0, 1, 1.0f);
    engine().Path_SetPaused(path, 0);
    return path;
}

TEST(NonFiniteArguments, PathSettersKeepTheirValues)
{
    const int path = loopingPath();
    engine().Path_SetSpeed(path, 2.0f);
    engine().Path_SetTime(path, 0.5f);
    expectRefused("Path_SetSpeed", [&](float v) { engine().Path_SetSpeed(path, v); },
                  [&] { return engine().Path_GetSpeed(path) == 2.0f; });
    expectRefused("Path_SetConstantSpeed", [&](float v) { engine().Path_SetConstantSpeed(path, 0, 0, v); },
                  [&] {
                      return engine().Path_GetConstantSpeed(path, 0) == 1.0f &&
                             engine().Path_GetConstantSpeedMode(path, 0) == 1;
                  });
    expectRefused("Path_SetTime", [&](float v) { engine().Path_SetTime(path, v); },
                  [&] { return engine().Path_GetTime(path) == 0.5f; });
}

TEST(NonFiniteArguments, PathQueriesGiveTheirFailureValues)
{
    const int path = loopingPath();
    float matrix[16];
    expectRefused("Path_GetMatrixAtTime", [&](float v) { engine().Path_GetMatrixAtTime(path, v, matrix); },
                  [&] { return osg::Matrixf(matrix).isIdentity(); });
    float answer = -1.0f;
    expectRefused("Path_GetDistanceAtTime", [&](float v) { answer = engine().Path_GetDistanceAtTime(path, v); },
                  [&] { return answer == 0.0f; });
    expectRefused("Path_GetTimeAtDistance", [&](float v) { answer = engine().Path_GetTimeAtDistance(path, v); },
                  [&] { return answer == 0.0f; });
    // Finite values still walk the loop.
    EXPECT_FLOAT_EQ(3.0f, engine().Path_GetDistanceAtTime(path, 3.0f));
}

TEST(NonFiniteArguments, PathEventsAtANonFiniteTimeOrDistanceAreNotAdded)
{
    const int path = loopingPath();
    for (int kind : {3, 4})
        expectRefused("Path_AddEvent", [&](float v) { engine().Path_AddEvent(path, "never", kind, v); },
                      [] { return true; });
    // The value of the other kinds is no time: they take any.
    quvtest::NotifyCapture log;
    engine().Path_AddEvent(path, "end", 1, kNaN);
    engine().Path_AddEvent(path, "point", 2, kInfinity);
    EXPECT_EQ("", log.text());
}

TEST(NonFiniteArguments, FrameStepsKeepTheClockAndThePaths)
{
    const int path = loopingPath();
    engine().Update(0x8, 0.25);
    ASSERT_FLOAT_EQ(0.25f, engine().Path_GetTime(path));
    expectRefused("Update", [&](float v) { engine().Update(0x8, v); },
                  [&] { return engine().Path_GetTime(path) == 0.25f; });
    engine().Frame_SetTimeStamp(10.0, 0.5);
    expectRefused("Frame_SetTimeStamp", [&](float v) { engine().Frame_SetTimeStamp(v, 0.5); },
                  [&] { return engine().Frame_GetTimeStamp() == 10.0; });
    expectRefused("Frame_SetTimeStamp", [&](float v) { engine().Frame_SetTimeStamp(11.0, v); },
                  [&] { return engine().Frame_GetTimeStamp() == 10.0; });
}

class TimerIds : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == TIMER_EVENT)
            fired.push_back(event.getId());
    }
    std::vector<int> fired;
};

TEST(NonFiniteArguments, ATimerWithoutADueTimeHoldsUpNoOther)
{
    osg::ref_ptr<TimerIds> timers = new TimerIds;
    expectRefused("Event_StartTimer", [&](float v) { engine().Event_StartTimer(timers.get(), 1, v, -1); },
                  [] { return true; });
    engine().Event_StartTimer(timers.get(), 2, 0.0, 0);
    engine().Update(0x10, 0.1);
    EXPECT_EQ(std::vector<int>{2}, timers->fired);
    engine().Event_KillTimer(timers.get());
}

class NonFiniteAvatar : public avatartest::AvatarTest
{
};

TEST_F(NonFiniteAvatar, SpeedsTimesRatesAndDetailKeepTheirValues)
{
    const int id = addAvatar();
    ASSERT_GE(id, 0);
    osgCal3D::Model* model = avatartest::avatarOf(id)->getCharacterModel();
    engine().Avatar_SetSpeed(id, 1.5f, -1);
    // A negative or NaN speed stands the avatar still; only an infinite one is refused.
    expectRefused("Avatar_SetSpeed", [&](float v) { engine().Avatar_SetSpeed(id, v, -1); },
                  [&] { return engine().Avatar_GetSpeed(id, -1) == 1.5f && model->timeScale == 1.5f; }, {kInfinity});
    engine().Avatar_SetUpdateRate(id, 30.0f);
    expectRefused("Avatar_SetUpdateRate", [&](float v) { engine().Avatar_SetUpdateRate(id, v); },
                  [&] { return model->updateRate == 30.0f; });
    engine().Avatar_BlendState(id, 1, 1.0f, 0.0f);
    engine().Avatar_SetAnimationTime(id, 0, 0.75f);
    expectRefused("Avatar_SetAnimationTime", [&](float v) { engine().Avatar_SetAnimationTime(id, 0, v); },
                  [&] { return engine().Avatar_GetAnimationTime(id, 0) == 0.75f; });
    // The level sizes the faces drawn: a NaN one used to index past them.
    expectRefused("Avatar_SetLOD", [&](float v) { engine().Avatar_SetLOD(id, v); }, [] { return true; });
    step(id, 0.1f);
    EXPECT_TRUE(std::isfinite(engine().Avatar_GetAnimationTime(id, 0)));
}

TEST(NonFiniteArguments, ModelAnimationsKeepTheirTimeAndSpeed)
{
    osg::ref_ptr<osg::MatrixTransform> door = new osg::MatrixTransform;
    door->setName("door");
    osg::ref_ptr<osg::AnimationPath> keys = new osg::AnimationPath;
    keys->setLoopMode(osg::AnimationPath::LOOP);
    for (double t : {0.0, 1.0, 2.0})
        keys->insert(t, osg::AnimationPath::ControlPoint(osg::Vec3d(t, 0.0, 0.0)));
    door->setUpdateCallback(new osg::AnimationPathCallback(keys.get()));
    quvtest::TempDir folder;
    const std::string file = folder.file("door.osgt");
    ASSERT_TRUE(osgDB::writeNodeFile(*door, file));
    const int id = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_GE(id, 0);
    engine().Node_SetAnimationTime(id, 1.5f, "door", 0);
    engine().Node_SetAnimationSpeed(id, 2.0f, "door", 0);
    expectRefused("Node_SetAnimationTime", [&](float v) { engine().Node_SetAnimationTime(id, v, "door", 0); },
                  [&] { return std::fabs(engine().Node_GetAnimationTime(id, "door", 0) - 1.5f) < 1e-4f; });
    expectRefused("Node_SetAnimationSpeed", [&](float v) { engine().Node_SetAnimationSpeed(id, v, "door", 0); },
                  [&] { return engine().Node_GetAnimationSpeed(id, "door", 0) == 2.0f; });
}

TEST(NonFiniteArguments, TextResolutionParticleCountsAndBufferSizesKeepTheirValues)
{
    const int text = engine().AddText(0, -1, "resolution", 0);
    ASSERT_GE(text, 0);
    engine().Node_SetResolution(text, 0.5f);
    expectRefused("Node_SetResolution", [&](float v) { engine().Node_SetResolution(text, v); },
                  [&] { return engine().Node_GetResolution(text) == 0.5f; });

    quvtest::TempDir folder;
    const std::string fountain = folder.write("fountain.osgt", quvtest::ScriptRun::testFile("anim/particles/data/fountain.osgt"));
    const int particles = engine().AddChild(0, -1, fountain.c_str(), 0);
    ASSERT_GE(particles, 0);
    expectRefused("Node_CommandParticleSystem",
                  [&](float v) { engine().Node_CommandParticleSystem(particles, 1, v, 0.0f, 0.0f, "", 0); },
                  [] { return true; });

    const int light = engine().AddLight(0, 0, -1);
    ASSERT_GE(light, 0);
    float shadowSize = 512.0f;
    engine().Node_SetProperty(light, "shadow_texture_size", &shadowSize, 1);
    expectRefused("Node_SetProperty", [&](float v) { engine().Node_SetProperty(light, "shadow_texture_size", &v, 1); },
                  [&] {
                      float size = 0.0f;
                      return engine().Node_GetProperty(light, "shadow_texture_size", &size, 1) == 1 && size == 512.0f;
                  });

    engine().Window_SetSize(0, 0.5f, 0.25f, 0);
    float size[2] = {0.0f, 0.0f};
    expectRefused("Window_SetSize", [&](float v) { engine().Window_SetSize(0, v, 0.5f, 0); },
                  [&] {
                      engine().Window_GetSize(0, size, 0);
                      return size[0] == 0.5f && size[1] == 0.25f;
                  });
}

TEST(NonFiniteArguments, MediaTimesAndTheHideDelayAreRefusedBeforeTheyReachAnything)
{
    expectRefused("Media_SetTime", [](float v) { engine().Media_SetTime(0, v); }, [] { return true; });
    expectRefused("Media_SetStopTime", [](float v) { engine().Media_SetStopTime(0, v); }, [] { return true; });
    expectRefused("Mouse_SetAutoHideDelay", [](float v) { engine().Mouse_SetAutoHideDelay(v); }, [] { return true; });
}

} // namespace
