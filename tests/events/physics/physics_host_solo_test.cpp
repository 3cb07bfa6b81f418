// The physics host over the fake engine libtest_physics.so: loading on first
// use and its failures, the order of the engine's calls from creation to the
// library's unload, bodies, shapes and joints, the per-frame step, collision
// and joint-break events (with handlers that remove the joint or the engine),
// and intersections.

#include "core/Data.h"
#include "core/EventIds.h"
#include "events/physics/QuvCollideEvent.h"
#include "scene/QuvIntersectInfo.h"
#include "tests/events/EventTestHandlers.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/RecordingClusterHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

constexpr const char* kEngine = "test_physics.dll";

// The engine's own lines ("** ..."), without the library loader's details.
std::vector<std::string> engineLines(const quvtest::NotifyCapture& notes)
{
    std::vector<std::string> result;
    for (const std::string& text : notes.lines())
        if (text.compare(0, 3, "** ") == 0)
            result.push_back(text);
    return result;
}

// The log lines whose first word is one of the words, in order.
std::vector<std::string> calls(const quvtest::PluginCallLog& log, const std::set<std::string>& words)
{
    std::vector<std::string> result;
    for (const std::string& line : log.lines())
        if (words.count(line.substr(0, line.find(' '))))
            result.push_back(line);
    return result;
}

// Index of the first line equal to the text; -1 when none is.
int indexOf(const std::vector<std::string>& lines, const std::string& text)
{
    auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

std::string line(const char* format, int value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The test engine installed and named; nothing is loaded yet.
struct PhysicsTest : testing::Test
{
    PhysicsTest()
    {
        quvtest::installPlugin("test_physics");
        quvtest::installPlugin("test_physics_no_create");
        engine().Engine_LoadPhysics(kEngine);
    }

    // A group node at the place with a 1x1x1 box body.
    int boxAt(float x, float y, float z)
    {
        const int id = engine().AddGroup(0, -1);
        engine().Node_SetTranslation(id, x, y, z, 0);
        EXPECT_EQ(0, engine().Node_CollideBox(id, 1.0f, 1.0f, 1.0f, nullptr));
        return id;
    }

    void command(const char* key, int value)
    {
        quv::Data data;
        data.setValue(key, value);
        engine().Physics_Command(data);
    }

    quvtest::PluginCallLog log;
};

TEST_F(PhysicsTest, EngineCallsRunInOrderFromCreationToTheLibrarysUnload)
{
    quvtest::NotifyCapture notes(osg::NOTICE);
    EXPECT_TRUE(log.lines().empty()) << "naming the engine loads nothing";
    const int a = boxAt(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(1, notes.countLine("** NOTIFY: Physics engine loaded: Test physics"));
    const std::vector<std::string> creation = calls(log, {"CreatePhysicsEngine", "init", "name", "createNode"});
    EXPECT_EQ((std::vector<std::string>{"CreatePhysicsEngine", "init callback=1", "name",
                                        "createNode mode=0 source=-1 file=-"}),
              creation);
    const int b = boxAt(3.0f, 5.0f, 0.0f);
    quv::Data kind;
    const int joint = engine().Physics_AddJoint(a, b, kind);
    EXPECT_EQ(0, joint);

    log.clear();
    engine().Update(0x40, 0.1);
    const std::vector<std::string> frame = calls(log, {"isEnabled", "update", "body"});
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ("isEnabled", frame[0]);
    EXPECT_EQ("update", frame[1]);
    for (int id : {a, b})
    {
        const int sync = indexOf(frame, line("body needsSync %d", id));
        EXPECT_GT(sync, 1);
        EXPECT_EQ(sync + 1, indexOf(frame, line("body getPosition %d", id)));
        EXPECT_EQ(sync + 2, indexOf(frame, line("body getOrientation %d", id)));
    }
    float place[3] = {0.0f, 0.0f, 0.0f};
    engine().Node_GetTranslation(a, place, 0);
    EXPECT_FLOAT_EQ(4.9f, place[1]) << "one step of 0.1 s at gravity 10 from rest";

    log.clear();
    Quv::instance(true);
    const std::vector<std::string> end = calls(log, {"~joint", "~body", "~engine", "unload"});
    ASSERT_EQ(5u, end.size());
    EXPECT_EQ("~joint 0", end[0]);
    EXPECT_EQ((std::set<std::string>{line("~body %d", a), line("~body %d", b)}),
              (std::set<std::string>{end[1], end[2]}));
    EXPECT_EQ("~engine", end[3]);
    EXPECT_EQ("unload", end[4]);
}

// A failed load logs its line once and is not tried again until the engine is
// named anew.
struct LoadFailure
{
    const char* name;
    const char* library;
    const char* setting; // environment setting of the fake engine, or null
    std::vector<std::string> lines;
};

class PhysicsLoadFailure : public PhysicsTest, public testing::WithParamInterface<LoadFailure>
{
};

TEST_P(PhysicsLoadFailure, LogsOnceUntilTheEngineIsNamedAgain)
{
    if (GetParam().setting)
        putenv(const_cast<char*>(GetParam().setting));
    engine().Engine_LoadPhysics(GetParam().library);
    const int node = engine().AddGroup(0, -1);
    {
        quvtest::NotifyCapture notes(osg::WARN);
        EXPECT_EQ(-1, engine().Node_CollideBox(node, 1.0f, 1.0f, 1.0f, nullptr));
        engine().Physics_SetGravity(0.0f, 1.0f, 0.0f);
        EXPECT_FALSE(engine().Physics_Init());
        EXPECT_EQ(GetParam().lines, engineLines(notes));
    }
    quvtest::NotifyCapture notes(osg::WARN);
    engine().Engine_LoadPhysics(GetParam().library);
    engine().Physics_SetGravity(0.0f, 1.0f, 0.0f);
    engine().Physics_SetGravity(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(GetParam().lines, engineLines(notes)) << "a new name tries once more";
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsHost, PhysicsLoadFailure,
    testing::Values(LoadFailure{"MissingLibrary",
                                "no_such_engine.dll",
                                nullptr,
                                {"** ERROR: Failed to load plug-in: 'no_such_engine.dll'",
                                 "** ERROR: Failed to load physics engine: no_such_engine.dll"}},
                    LoadFailure{"MissingEntryPoint",
                                "test_physics_no_create.dll",
                                nullptr,
                                {"** ERROR: CreatePhysicsEngine() not defined for test_physics_no_create.dll"}},
                    LoadFailure{"NullEngine",
                                kEngine,
                                "QUV_TEST_PHYSICS_CREATE=0",
                                {"** ERROR: Failed to create physics engine: test_physics.dll"}},
                    LoadFailure{"InitFails",
                                kEngine,
                                "QUV_TEST_PHYSICS_INIT=0",
                                {"** ERROR: Failed to initialize physics engine: test_physics.dll"}}),
    [](const testing::TestParamInfo<LoadFailure>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, QueriesNeverLoadTheEngine)
{
    EXPECT_FALSE(engine().Physics_GetEnabled());
    QuvIntersectInfo hit;
    hit.valid = true;
    hit.nodeId = 4;
    engine().Physics_IntersectLine(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, hit);
    EXPECT_FALSE(hit.valid);
    EXPECT_EQ(-1, hit.nodeId);
    std::list<QuvIntersectInfo> hits;
    engine().Physics_IntersectLineAll(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, hits);
    std::list<int> touching{7};
    engine().Physics_IntersectNode(engine().AddGroup(0, -1), touching);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(std::list<int>{7}, touching);
    EXPECT_TRUE(log.lines().empty());
    float gravity[3] = {5.0f, 5.0f, 5.0f};
    engine().Physics_GetGravity(gravity);
    EXPECT_EQ(-10.0f, gravity[1]) << "a get that may load does";
    EXPECT_TRUE(engine().Physics_GetEnabled());
}

TEST_F(PhysicsTest, ShapesGoOnAnEmptyBodyMadeOnceAndCopiesAndFilesMakeNewBodies)
{
    const int a = boxAt(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(1, engine().Node_CollideSphere(a, 0.5f, nullptr));
    EXPECT_EQ(1u, calls(log, {"createNode"}).size()) << "the second shape joins the first body";
    EXPECT_EQ((std::vector<std::string>{line("body createShape %d kind=0", a), line("body createShape %d kind=1", a)}),
              log.starting("body createShape"));

    const int copy = boxAt(5.0f, 0.0f, 0.0f);
    std::list<int> shapes;
    engine().Node_CollideCopy(copy, a, shapes);
    EXPECT_EQ((std::list<int>{0, 1}), shapes);
    EXPECT_EQ(1u, log.starting(line("createNode mode=1 source=%d file=-", a)).size());
    EXPECT_EQ(1u, log.starting(line("~body %d", copy)).size()) << "the copy replaces the node's body";

    const int file = engine().AddGroup(0, -1);
    engine().Node_CollideFile(file, "body.phys");
    EXPECT_EQ(1u, log.starting("createNode mode=2 source=-1 file=body.phys").size());
    std::list<int> none;
    engine().Node_CollideFile(file, nullptr);
    engine().Node_GetPhysicsShapes(file, none);
    EXPECT_TRUE(none.empty());

    engine().Node_CollideNone(a);
    EXPECT_EQ(1u, log.starting(line("~body %d", a)).size());
    EXPECT_EQ(-1, engine().Node_CollideBox(9999, 1.0f, 1.0f, 1.0f, nullptr));
}

TEST_F(PhysicsTest, JointsTakeTheBodiesThereAreAndBadIdsAnswerDefaults)
{
    const int bare = engine().AddGroup(0, -1);
    const int b = boxAt(0.0f, 0.0f, 0.0f);
    quv::Data kind;
    EXPECT_EQ(-1, engine().Physics_AddJoint(bare, 9999, kind));
    const int joint = engine().Physics_AddJoint(bare, b, kind);
    ASSERT_EQ(0, joint);
    EXPECT_EQ(std::vector<std::string>{line("createJoint first=%d second=-1", b)}, log.starting("createJoint"));
    EXPECT_EQ(std::vector<std::string>{"joint setId 0"}, log.starting("joint setId"));
    EXPECT_EQ(b, engine().PhysicsJoint_GetNode1(joint));
    EXPECT_EQ(-1, engine().PhysicsJoint_GetNode2(joint));
    float low = 0.0f, high = 0.0f;
    engine().PhysicsJoint_GetAxisLimit(joint, 0, low, high);
    EXPECT_EQ(-2.0f, low);
    EXPECT_EQ(2.0f, high);
    engine().PhysicsJoint_SetPosition(joint, 1.0f, 2.0f, 3.0f, true);
    float place[3] = {0.0f, 0.0f, 0.0f};
    engine().PhysicsJoint_GetPosition(joint, place);
    EXPECT_EQ(2.0f, place[1]);

    for (int bad : {-1, 1, 9999})
    {
        engine().PhysicsJoint_GetAxisLimit(bad, 0, low, high);
        EXPECT_EQ(-1e9f, low);
        EXPECT_EQ(1e9f, high);
        float out[3] = {7.0f, 7.0f, 7.0f};
        engine().PhysicsJoint_GetAxis(bad, 0, out);
        EXPECT_EQ(0.0f, out[0]);
        EXPECT_FALSE(engine().PhysicsJoint_GetEnabled(bad));
        EXPECT_EQ(0, engine().PhysicsJoint_GetBreakMode(bad));
        EXPECT_EQ(0.0f, engine().PhysicsJoint_GetAccumDamage(bad));
        EXPECT_EQ(-1, engine().PhysicsJoint_GetNode1(bad));
        engine().PhysicsJoint_Remove(bad);
    }

    // Removing the node removes the joints on its body.
    engine().Node_CollideNone(b);
    EXPECT_EQ(1u, log.starting("~joint 0").size());
    EXPECT_EQ(-1, engine().PhysicsJoint_GetNode1(joint));
}

// What a JOINT_BREAK_EVENT handler does, with or without remove-on-break.
struct BreakCase
{
    const char* name;
    const char* handler; // "none", "remove" (the joint) or "reload" (the engine)
    bool removeOnBreak;
    bool jointLeft;      // the joint is still in the table afterwards
};

class PhysicsJointBreak : public PhysicsTest, public testing::WithParamInterface<BreakCase>
{
};

TEST_P(PhysicsJointBreak, HandlersMayRemoveTheJointOrTheEngine)
{
    const int a = boxAt(0.0f, 5.0f, 0.0f);
    const int b = boxAt(0.0f, 6.0f, 0.0f);
    quv::Data kind;
    const int joint = engine().Physics_AddJoint(a, b, kind);
    ASSERT_EQ(0, joint);
    engine().PhysicsJoint_SetBreakMode(joint, 1, 2.0f, 3.0f, GetParam().removeOnBreak);
    EXPECT_EQ(1u, log.starting(line("joint setBreakMode 0 mode=1 remove=%d", GetParam().removeOnBreak)).size())
        << "the flag is stored before the mode is passed on";

    const std::string action = GetParam().handler;
    std::vector<int> broken;
    osg::ref_ptr<eventtest::RecordingHandler> handler =
        new eventtest::RecordingHandler(nullptr, "break", [&](const quv::Event& event) {
            broken.push_back(event.getValueOr<int>("joint", -1));
            if (action == "remove")
                engine().PhysicsJoint_Remove(event.getValueOr<int>("joint", -1));
            else if (action == "reload")
                engine().Engine_LoadPhysics(kEngine);
        });
    engine().Event_Register(JOINT_BREAK_EVENT, handler.get(), 0);
    command("break", joint);
    log.clear();
    engine().Update(0x40, 0.1);

    EXPECT_EQ(std::vector<int>{joint}, broken);
    EXPECT_EQ(GetParam().jointLeft ? a : -1, engine().PhysicsJoint_GetNode1(joint));
    if (action == "reload")
    {
        const std::vector<std::string> after = calls(log, {"jointBroken", "~engine", "unload", "body"});
        EXPECT_EQ("jointBroken 0", after.front());
        EXPECT_EQ((std::vector<std::string>{"~engine", "unload"}),
                  std::vector<std::string>(after.end() - 2, after.end()))
            << "the engine outlives its own update";
        std::list<int> shapes;
        engine().Node_GetPhysicsShapes(a, shapes);
        EXPECT_TRUE(shapes.empty());
        boxAt(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(1u, log.starting("CreatePhysicsEngine").size()) << "the next use loads the engine again";
    }
    engine().Event_Unregister(handler.get());
}

INSTANTIATE_TEST_SUITE_P(PhysicsHost, PhysicsJointBreak,
                         testing::Values(BreakCase{"Kept", "none", false, true},
                                         BreakCase{"RemovedOnBreak", "none", true, false},
                                         BreakCase{"HandlerRemovesFirst", "remove", true, false},
                                         BreakCase{"HandlerRemoves", "remove", false, false},
                                         BreakCase{"HandlerReloadsTheEngine", "reload", true, false}),
                         [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TheStepMovesNodesReportsThemAndSendsContactsToListeners)
{
    const int scene = engine().AddScene();
    const int falling = boxAt(0.0f, 0.05f, 0.0f);
    const int resting = engine().AddGroup(0, -1);
    engine().Physics_CreateNew(resting);
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    std::vector<int> contacts;
    osg::ref_ptr<eventtest::RecordingHandler> handler =
        new eventtest::RecordingHandler(nullptr, "contact", [&](const quv::Event& event) {
            auto* contact = event.getValueOr<QuvCollideEvent*>("collision", nullptr);
            contacts.push_back(contact ? contact->firstId : -2);
        });
    engine().Event_Register(COLLIDE_BEGIN_EVENT, handler.get(), 0);
    engine().Update(0x40, 0.1);
    engine().Cluster_SetHandler(nullptr);

    EXPECT_EQ(std::vector<int>{falling}, contacts);
    ASSERT_EQ(2u, cluster->inputs.size()) << "two records for the one node that moved";
    EXPECT_EQ(0, cluster->inputs[0].kind);
    EXPECT_EQ(falling, cluster->inputs[0].id);
    EXPECT_EQ(0, cluster->inputs[0].component);
    EXPECT_FLOAT_EQ(-0.05f, cluster->inputs[0].values[1]);
    EXPECT_EQ(1, cluster->inputs[1].component);
    EXPECT_FLOAT_EQ(1.0f, cluster->inputs[1].values[3]);

    // Without listeners the engine builds no contact; disabled, it does not step.
    engine().Event_Unregister(handler.get());
    log.clear();
    engine().Node_SetTranslation(falling, 0.0f, 0.05f, 0.0f, 0);
    engine().Node_SetVelocity(falling, 0.0f, 0.0f, 0.0f, 0);
    engine().Update(0x40, 0.1);
    EXPECT_TRUE(log.starting("collideBegin").empty());
    engine().Scene_SetMode(scene, -7, false, 0, -1);
    EXPECT_FALSE(engine().Physics_GetEnabled());
    log.clear();
    float before[3], after[3];
    engine().Node_GetTranslation(falling, before, 0);
    engine().Update(0x40, 0.1);
    engine().Node_GetTranslation(falling, after, 0);
    EXPECT_EQ(before[1], after[1]);
    EXPECT_TRUE(log.starting("update").empty());
}

TEST_F(PhysicsTest, IntersectionsDropDeadNodesAndCollidingAsksTheEngine)
{
    const int a = boxAt(0.0f, 5.0f, 0.0f);
    const int near = boxAt(0.0f, 5.5f, 0.0f);
    const int far = boxAt(0.0f, 50.0f, 0.0f);
    command("extraHit", 9999);

    std::list<QuvIntersectInfo> hits;
    engine().Physics_IntersectLineAll(0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 0.0f, hits);
    std::vector<int> hitIds;
    for (const QuvIntersectInfo& hit : hits)
        hitIds.push_back(hit.nodeId);
    EXPECT_EQ((std::vector<int>{a, near}), hitIds);
    QuvIntersectInfo first;
    engine().Physics_IntersectLine(0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 0.0f, first);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(a, first.nodeId);
    engine().Physics_IntersectLine(9.0f, 0.0f, 0.0f, 9.0f, 6.0f, 0.0f, first);
    EXPECT_FALSE(first.valid) << "only the dead node 9999 lies on that line";
    EXPECT_EQ(-1, first.nodeId);
    std::list<int> touching;
    engine().Physics_IntersectNode(a, touching);
    EXPECT_EQ(std::list<int>{near}, touching);

    QuvIntersectInfo result;
    EXPECT_TRUE(engine().Node_Colliding(a, near, result));
    EXPECT_TRUE(result.valid);
    EXPECT_EQ(near, result.nodeId);
    EXPECT_FALSE(engine().Node_Colliding(a, far, result));
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(-1, result.nodeId);
    EXPECT_FALSE(engine().Node_Colliding(engine().AddGroup(0, -1), a, result)) << "a node without a body";
}

// The line tests ask the engine about a world that script threads change:
// no other script thread may get in while they run.
TEST_F(PhysicsTest, IntersectionsLetNoOtherScriptThreadIn)
{
    const int a = boxAt(0.0f, 5.0f, 0.0f);
    const int near = boxAt(0.0f, 5.5f, 0.0f);
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    others->atOpen = [&] { engine().Node_Remove(near, false); };
    quvtest::IntrudingYield::Installed installed(others.get());
    QuvIntersectInfo first;
    engine().Physics_IntersectLine(0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 0.0f, first);
    std::list<QuvIntersectInfo> hits;
    engine().Physics_IntersectLineAll(0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 0.0f, hits);
    std::list<int> touching;
    engine().Physics_IntersectNode(a, touching);
    EXPECT_EQ(0, others->brackets);
    EXPECT_EQ(a, first.nodeId);
    EXPECT_EQ(2u, hits.size());
    EXPECT_EQ(std::list<int>{near}, touching);
}

TEST_F(PhysicsTest, NamingTheEngineAgainDropsBodiesAndJointsAndReloadsOnNextUse)
{
    const int a = boxAt(0.0f, 0.0f, 0.0f);
    quv::Data kind;
    ASSERT_EQ(0, engine().Physics_AddJoint(a, -1, kind));
    log.clear();
    EXPECT_TRUE(engine().Engine_LoadPhysics(kEngine));
    EXPECT_EQ((std::vector<std::string>{"~joint 0", line("~body %d", a), "~engine", "unload"}),
              calls(log, {"~joint", "~body", "~engine", "unload"}));
    EXPECT_EQ(-1, engine().PhysicsJoint_GetNode1(0));
    EXPECT_FALSE(engine().Physics_GetEnabled());
    engine().Physics_SetGravity(0.0f, -1.0f, 0.0f);
    EXPECT_EQ(1u, log.starting("CreatePhysicsEngine").size());
    EXPECT_EQ(0, engine().Physics_AddJoint(boxAt(0.0f, 0.0f, 0.0f), -1, kind)) << "joint ids start again at 0";
}

} // namespace
