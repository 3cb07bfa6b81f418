// Animation paths through the facade and the frame: a node linked to a path
// follows it, PATH_EVENTs reach handlers with the path's id, time and name,
// handlers may change or remove paths while they run, removal unlinks and
// frees ids, and ids or channels that name nothing are refused.

#include "anim/paths/QuvAnimationPath.h"
#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/RecordingClusterHandler.h"

#include <osg/Matrixf>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

// One frame: the scene-graph step, then the link step.
void frame(double dt = 0.1) { engine().Update(0x8 | 0x80, dt); }

struct Received
{
    int path;
    double time;
    std::string name;
};

// Records every PATH_EVENT and runs an optional reaction to it.
class PathEventRecorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        received.push_back({event.getId(), event.getElapsed(), event.getMessage() ? event.getMessage() : ""});
        if (react)
            react(received.back());
    }

    std::vector<Received> received;
    std::function<void(const Received&)> react;
};

class Paths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder = new PathEventRecorder;
        engine().Event_Register(PATH_EVENT, recorder.get(), 0);
    }
    // Every path of the test leaves, so that no path of one test steps in the next.
    void TearDown() override
    {
        engine().Event_Unregister(recorder.get());
        for (int id = 0; id < 64; ++id)
            engine().Path_Remove(id, true);
    }

    // A path through the positions (x, 0, 0) at the times, unpaused unless asked.
    int addPath(std::initializer_list<std::pair<float, float>> timesAndX, bool paused = false)
    {
        const int path = engine().AddAnimationPath();
        for (const auto& [time, x] : timesAndX)
        {
            const int point = engine().AddControlPoint();
            engine().ControlPoint_SetData(point, 0, x, 0.0f, 0.0f, 0.0f);
            engine().Path_AddControlPoint(path, point, time);
        }
        engine().Path_SetPaused(path, paused ? 1 : 0);
        return path;
    }

    int linkedNode(int path)
    {
        const int node = engine().AddGroup(0, -1);
        EXPECT_GE(engine().Link_Create(engine().Linkable_Get(path, 4), engine().Linkable_Get(node, 0), 0), 0);
        return node;
    }

    float nodeX(int node)
    {
        float p[3] = {};
        engine().Node_GetTranslation(node, p, 0);
        return p[0];
    }

    float pathX(int path)
    {
        float m[16];
        engine().Path_GetMatrixAtTime(path, engine().Path_GetTime(path), m);
        return m[12];
    }

    osg::ref_ptr<PathEventRecorder> recorder;
};

TEST_F(Paths, ALinkedNodeFollowsThePathEveryFrame)
{
    const int path = addPath({{0.0f, 0.0f}, {2.0f, 4.0f}});
    const int node = linkedNode(path);
    for (int i = 1; i <= 5; ++i)
    {
        frame();
        EXPECT_NEAR(0.1f * i, engine().Path_GetTime(path), 1e-5f);
        EXPECT_NEAR(0.2f * i, nodeX(node), 1e-4f) << "frame " << i;
    }
    engine().Path_SetSpeed(path, -1.0f);
    frame();
    EXPECT_NEAR(0.8f, nodeX(node), 1e-4f);
}

TEST_F(Paths, SetTimeMovesAPausedPathWithoutEvents)
{
    const int path = addPath({{0.0f, 0.0f}, {2.0f, 4.0f}}, true);
    engine().Path_AddEvent(path, "end", 1, 0.0f);
    engine().Path_AddEvent(path, "one", 3, 1.0f);
    const int node = linkedNode(path);
    engine().Path_SetTime(path, 2.0f);
    frame();
    EXPECT_NEAR(4.0f, nodeX(node), 1e-5f);
    EXPECT_FLOAT_EQ(2.0f, engine().Path_GetTime(path));
    EXPECT_TRUE(recorder->received.empty());
    // Paused frames do not move it either.
    frame();
    EXPECT_FLOAT_EQ(2.0f, engine().Path_GetTime(path));
}

TEST_F(Paths, EventsCarryThePathTimeAndNameInAddingOrder)
{
    const int path = addPath({{0.0f, 0.0f}, {2.0f, 4.0f}});
    engine().Path_AddEvent(path, "later", 3, 0.25f);
    engine().Path_AddEvent(path, "earlier", 3, 0.15f);
    engine().Path_AddEvent(path, "end", 1, 0.0f);
    frame();
    EXPECT_TRUE(recorder->received.empty());
    frame(0.2);
    ASSERT_EQ(2u, recorder->received.size());
    EXPECT_EQ(path, recorder->received[0].path);
    EXPECT_EQ("later", recorder->received[0].name);
    EXPECT_NEAR(0.25, recorder->received[0].time, 1e-6);
    EXPECT_EQ("earlier", recorder->received[1].name);
    // The path already shows the new time when the event arrives.
    recorder->received.clear();
    recorder->react = [&](const Received&) { EXPECT_NEAR(2.0f, engine().Path_GetTime(path), 1e-5f); };
    for (int i = 0; i < 30; ++i)
        frame();
    ASSERT_EQ(1u, recorder->received.size());
    EXPECT_EQ("end", recorder->received[0].name);
    EXPECT_NEAR(2.0, recorder->received[0].time, 1e-6);
}

TEST_F(Paths, RepeatingPathsFireOnEveryPass)
{
    const int path = addPath({{0.0f, 0.0f}, {1.0f, 4.0f}});
    engine().Path_SetLoopMode(path, 1);
    engine().Path_AddEvent(path, "end", 1, 0.0f);
    engine().Path_AddEvent(path, "point", 2, -1.0f);
    engine().Path_AddEvent(path, "far", 4, 2.0f);
    for (int i = 0; i < 34; ++i)
        frame();
    int ends = 0, points = 0, far = 0;
    for (const Received& r : recorder->received)
        (r.name == "end" ? ends : r.name == "point" ? points : far) += 1;
    EXPECT_EQ(3, ends);
    EXPECT_EQ(3, points);
    EXPECT_EQ(3, far); // at 0.5, 1.5 and 2.5
}

TEST_F(Paths, HandlersMayChangeAndRemovePathsWhileTheyAreStepped)
{
    const int first = addPath({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const int second = addPath({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const int third = addPath({{0.0f, 0.0f}, {1.0f, 1.0f}});
    engine().Path_AddEvent(first, "a", 3, 0.05f);
    engine().Path_AddEvent(first, "b", 3, 0.05f);
    engine().Path_AddEvent(second, "c", 3, 0.05f);
    recorder->react = [&](const Received& r) {
        if (r.name == "a")
        {
            engine().Path_SetTime(first, 0.5f);
            engine().Path_RemoveEvent(first, "b");
            engine().Path_AddEvent(first, "new", 3, 0.9f);
            engine().Path_Remove(first, true);
            engine().Path_Remove(second, true);
        }
    };
    frame();
    // Both queued events of the first path arrive; the second path was removed before its step.
    ASSERT_EQ(2u, recorder->received.size());
    EXPECT_EQ("a", recorder->received[0].name);
    EXPECT_EQ("b", recorder->received[1].name);
    EXPECT_EQ(0, engine().Path_GetControlPointCount(first));
    EXPECT_EQ(0, engine().Path_GetControlPointCount(second));
    frame();
    EXPECT_NEAR(0.2f, engine().Path_GetTime(third), 1e-5f);
}

TEST_F(Paths, RemovingAPathWithItsPointsUnlinksThemAndFreesTheirIds)
{
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    const int path = addPath({{0.0f, 0.0f}, {1.0f, 1.0f}});
    const int point = engine().Path_GetControlPoint(path, 0);
    const int other = engine().Path_GetControlPoint(path, 1);
    const int node = engine().AddGroup(0, -1);
    const int pathLink = engine().Link_Create(engine().Linkable_Get(path, 4), engine().Linkable_Get(node, 0), 0);
    const int pointLink = engine().Link_Create(engine().Linkable_Get(node, 0), engine().Linkable_Get(point, 22), 0);
    ASSERT_GE(pathLink, 0);
    ASSERT_GE(pointLink, 0);

    EXPECT_TRUE(engine().Path_Remove(path, true));
    EXPECT_EQ(nullptr, engine().Linkable_Get(path, 4));
    EXPECT_EQ(nullptr, engine().Linkable_Get(point, 22));
    EXPECT_EQ(nullptr, engine().Linkable_Get(other, 22));
    EXPECT_EQ(0, engine().Link_GetMask(pathLink));
    EXPECT_EQ(0, engine().Link_GetMask(pointLink));
    EXPECT_FALSE(engine().Path_Remove(path, true));
    EXPECT_FALSE(engine().ControlPoint_Remove(point));
    engine().Cluster_SetHandler(nullptr);

    using Report = quvtest::RecordingClusterHandler::ObjectReport;
    auto has = [](const std::vector<Report>& reports, int id, unsigned type) {
        for (const Report& r : reports)
            if (r.id == static_cast<unsigned>(id) && r.type == type)
                return true;
        return false;
    };
    EXPECT_TRUE(has(cluster->added, path, 6));
    EXPECT_TRUE(has(cluster->added, point, 7));
    EXPECT_TRUE(has(cluster->removed, path, 6));
    EXPECT_TRUE(has(cluster->removed, point, 7));
    EXPECT_TRUE(has(cluster->removed, other, 7));
}

TEST_F(Paths, APointRemovedOnItsOwnStaysInThePath)
{
    const int path = addPath({{0.0f, 0.0f}, {1.0f, 2.0f}}, true);
    const int point = engine().Path_GetControlPoint(path, 1);
    EXPECT_TRUE(engine().ControlPoint_Remove(point));
    EXPECT_EQ(2, engine().Path_GetControlPointCount(path));
    EXPECT_EQ(-1, engine().Path_GetControlPoint(path, 1));
    EXPECT_FLOAT_EQ(2.0f, engine().Path_GetDistance(path));
    engine().Path_RemoveControlPoint(path, -1, false);
    EXPECT_EQ(1, engine().Path_GetControlPointCount(path));
}

TEST_F(Paths, ChannelsOutsideZeroToTwoAreRefusedLikeBadIds)
{
    const int path = addPath({{0.0f, 0.0f}, {1.0f, 2.0f}}, true);
    const int point = engine().Path_GetControlPoint(path, 0);
    for (int channel : {3, -1, 1000})
    {
        engine().Path_SetInterpolationMode(path, channel, 4);
        engine().Path_SetConstantSpeed(path, channel, 1, 9.0f);
        engine().Path_ComputeTangents(path, channel);
        EXPECT_EQ(0, engine().Path_GetInterpolationMode(path, channel));
        EXPECT_EQ(0, engine().Path_GetConstantSpeedMode(path, channel));
        EXPECT_FLOAT_EQ(0.0f, engine().Path_GetConstantSpeed(path, channel));
        engine().ControlPoint_SetData(point, channel, 5, 5, 5, 5);
        engine().ControlPoint_SetDataIn(point, channel, 5, 5, 5, 5);
        engine().ControlPoint_SetDataOut(point, channel, 5, 5, 5, 5);
        engine().ControlPoint_SetInterpolationMode(point, channel, 4);
    }
    engine().Path_SetTime(path, 0.5f);
    EXPECT_NEAR(1.0f, pathX(path), 1e-5f);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(1, engine().Path_GetInterpolationMode(path, channel));
}

TEST_F(Paths, BadIdsDoNothingAndAnswerZero)
{
    const int bad = 9999;
    engine().Path_SetLoopMode(bad, 1);
    engine().Path_AddEvent(bad, "x", 1, 0.0f);
    engine().Path_AddControlPoint(bad, bad, 1.0f);
    EXPECT_EQ(0, engine().Path_GetControlPointCount(bad));
    EXPECT_EQ(-1, engine().Path_GetControlPoint(bad, 0));
    EXPECT_EQ(0, engine().Path_GetPaused(bad));
    EXPECT_FLOAT_EQ(0.0f, engine().Path_GetSpeed(bad));
    EXPECT_FLOAT_EQ(0.0f, engine().Path_GetDistanceAtTime(bad, 1.0f));
    float m[16];
    std::fill(m, m + 16, 7.0f);
    engine().Path_GetMatrixAtTime(bad, 1.0f, m);
    EXPECT_EQ(osg::Matrixf(), osg::Matrixf(m));

    const int path = engine().AddAnimationPath();
    EXPECT_EQ(1, engine().Path_GetPaused(path));
    engine().Path_SetPaused(path, -1);
    EXPECT_EQ(0, engine().Path_GetPaused(path));
    engine().Path_SetAutoRotate(path, -1);
    EXPECT_EQ(1, engine().Path_GetAutoRotate(path));
    engine().Path_AddControlPoint(path, bad, 1.0f);
    EXPECT_EQ(0, engine().Path_GetControlPointCount(path));
    EXPECT_EQ(6, engine().Linkable_Get(path, 4)->GetObjectType());
}

} // namespace
