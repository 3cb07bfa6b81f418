// A view walking with collision through boxes in its scene's world: walls,
// steps, ledges, ceilings, and the COLLISION_EVENTs of its contacts.

#include "core/EventIds.h"
#include "core/QuvNotifyHandler.h"
#include "events/QuvEventManager.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "scene/NodeQueries.h"
#include "scene/QuvGroup.h"
#include "scene/QuvIntersectInfo.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vec3 = std::array<float, 3>;

constexpr float kTolerance = 1e-4f;
constexpr double kStep = 0.1;
// Small enough that a fall never takes the eye a step's height below its stand.
constexpr double kFrame = 0.02;

// Records every COLLISION_EVENT's contact.
class CollisionRecorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        QuvIntersectInfo* const* info = event.getValue<QuvIntersectInfo*>("collision");
        ASSERT_NE(nullptr, info);
        records.push_back(**info);
    }
    std::vector<QuvIntersectInfo> records;
};

class CollisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene->SetID(0);
        view->SetScene(scene.get(), 3);
        view->SetCollision(true);
    }

    void TearDown() override { QuvEventManager::get().removeHandler(recorder.get()); }

    // A box in the world, given by its engine-frame centre and size, as an
    // engine node with the id.
    int box(int id, Vec3 centre, Vec3 size)
    {
        osg::ref_ptr<QuvGroup> node = new QuvGroup;
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(new osg::ShapeDrawable(
            new osg::Box(osg::Vec3(centre[0], centre[1], -centre[2]), size[0], size[1], size[2])));
        node->getGroup()->addChild(geode.get());
        addChildWithoutCycle(node->getModel(), node->getTransform());
        node->SetID(id);
        scene->AddNode(node.get(), -1);
        nodes.push_back(node);
        return id;
    }

    // A floor whose top is at the height, spanning the z range (engine frame).
    int floor(int id, float top, float zFrom, float zTo)
    {
        return box(id, {0, top - 0.5f, (zFrom + zTo) / 2}, {100, 1, zTo - zFrom});
    }

    void listen() { QuvEventManager::get().addHandler(COLLISION_EVENT, recorder.get(), 0); }

    Vec3 position()
    {
        Vec3 out{};
        view->GetTranslation(out.data());
        return out;
    }

    Vec3 velocity(int type)
    {
        Vec3 out{};
        view->GetVelocity(out.data(), type);
        return out;
    }

    void place(float x, float y, float z)
    {
        view->SetCollision(false);
        view->SetTranslation(x, y, z, 0, 0, false);
        view->SetCollision(true);
    }

    osg::ref_ptr<QuvScene> scene = new QuvScene;
    osg::ref_ptr<QuvView> view = new QuvView;
    osg::ref_ptr<CollisionRecorder> recorder = new CollisionRecorder;
    std::vector<osg::ref_ptr<QuvGroup>> nodes;
};

void expectNear(const Vec3& actual, const Vec3& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << "component " << i;
}

TEST_F(CollisionTest, StandingOnAFloorStaysAtEyeHeight)
{
    floor(1, 0, -50, 50);
    for (int i = 0; i < 5; ++i)
        view->UpdateMovement(kStep);
    expectNear(position(), {0, 1.82f, 0});
    EXPECT_FALSE(view->isAirborne());
}

TEST_F(CollisionTest, WallAheadStopsForwardMotionAndItsVelocityWhileSidewaysGoesOn)
{
    floor(1, 0, -50, 50);
    const int wall = box(2, {0, 1, 0.6f}, {10, 10, 1}); // its face 0.1 ahead of the eye
    listen();
    view->SetVelocity(0.5f, 0, 1, 1);
    view->UpdateMovement(kStep);
    expectNear(position(), {0.05f, 1.82f, 0});
    expectNear(velocity(1), {0.5f, 0, 0});
    ASSERT_EQ(1u, recorder->records.size());
    const QuvIntersectInfo& hit = recorder->records[0];
    EXPECT_EQ(wall, hit.nodeId);
    EXPECT_FALSE(hit.valid);
    EXPECT_NEAR(0.1f, hit.point[2], kTolerance);
    EXPECT_NEAR(-1.0f, hit.normal[2], kTolerance);
    for (int i = 0; i < 4; ++i)
        view->UpdateMovement(kStep);
    expectNear(position(), {0.25f, 1.82f, 0});
}

TEST_F(CollisionTest, LowStepIsClimbedGradually)
{
    floor(1, 0, -50, 0.2f);
    floor(2, 0.3f, 0.2f, 50);
    view->SetVelocity(0, 0, 1, 1);
    float lastY = position()[1];
    for (int i = 0; i < 30; ++i)
    {
        view->UpdateMovement(kStep);
        const float y = position()[1];
        EXPECT_LE(y - lastY, 0.03f + kTolerance) << "update " << i;
        EXPECT_GE(y, lastY - kTolerance) << "update " << i;
        lastY = y;
    }
    EXPECT_NEAR(2.12f, lastY, kTolerance);
    EXPECT_NEAR(3.0f, position()[2], kTolerance);
}

TEST_F(CollisionTest, HighStepBlocksWithoutTouchingTheVelocity)
{
    floor(1, 0, -50, 0.2f);
    const int step = floor(2, 0.4f, 0.2f, 50);
    listen();
    view->SetVelocity(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i)
        view->UpdateMovement(kStep);
    expectNear(position(), {0, 1.82f, 0});
    expectNear(velocity(1), {0, 0, 1});
    ASSERT_EQ(3u, recorder->records.size());
    EXPECT_EQ(step, recorder->records[0].nodeId);
    EXPECT_NEAR(0.4f, recorder->records[0].point[1], kTolerance);
}

// Walks off a ledge onto a floor one unit lower; returns the positions.
std::vector<Vec3> walkOffLedge(QuvView& view, std::vector<float>* fallSpeeds)
{
    std::vector<Vec3> path;
    view.ResetCamera();
    view.SetCollision(true);
    view.SetVelocity(0, 0, 1, 1);
    for (int i = 0; i < 100; ++i)
    {
        view.UpdateMovement(kFrame);
        Vec3 p{};
        view.GetTranslation(p.data());
        path.push_back(p);
        if (fallSpeeds)
            fallSpeeds->push_back(view.getFallSpeed());
    }
    return path;
}

TEST_F(CollisionTest, FallingOffALedgeLandsWithOneCollisionEvent)
{
    floor(1, 0, -50, 0.05f);
    const int lower = floor(2, -1, 0.05f, 50);
    listen();
    std::vector<float> fallSpeeds;
    walkOffLedge(*view, &fallSpeeds);

    int falling = 0;
    float previous = 0.0f;
    for (float speed : fallSpeeds)
    {
        if (speed != 0.0f)
        {
            EXPECT_NEAR(previous - 9.8f * float(kFrame), speed, kTolerance);
            ++falling;
        }
        previous = speed;
    }
    EXPECT_GE(falling, 3);
    EXPECT_EQ(0.0f, fallSpeeds.back());
    EXPECT_FALSE(view->isAirborne());
    EXPECT_NEAR(0.82f, position()[1], kTolerance);

    ASSERT_EQ(1u, recorder->records.size());
    const QuvIntersectInfo& landing = recorder->records[0];
    EXPECT_EQ(lower, landing.nodeId);
    EXPECT_NEAR(-1.0f, landing.point[1], kTolerance);
    EXPECT_GT(landing.point[2], 0.05f);
    EXPECT_LT(landing.point[2], 2.0f);
    EXPECT_NEAR(1.0f, landing.normal[1], kTolerance);
}

TEST_F(CollisionTest, WithoutAHandlerThePathIsTheSameAndNothingIsSent)
{
    floor(1, 0, -50, 0.05f);
    floor(2, -1, 0.05f, 50);
    const std::vector<Vec3> quiet = walkOffLedge(*view, nullptr);
    EXPECT_TRUE(recorder->records.empty());
    listen();
    const std::vector<Vec3> heard = walkOffLedge(*view, nullptr);
    ASSERT_EQ(quiet.size(), heard.size());
    for (size_t i = 0; i < quiet.size(); ++i)
        expectNear(heard[i], quiet[i]);
    EXPECT_EQ(1u, recorder->records.size());
}

TEST_F(CollisionTest, FallSpeedShowsInTheVelocity)
{
    floor(1, -5, -50, 50);
    view->UpdateMovement(kStep);
    EXPECT_NEAR(-0.98f, view->getFallSpeed(), kTolerance);
    expectNear(velocity(0), {0, -0.98f, 0});
    expectNear(velocity(1), {0, -0.98f, 0});
}

TEST_F(CollisionTest, LowCeilingLowersTheEyeButNotBelowTheFloor)
{
    struct Case
    {
        float ceilingBottom, startY;
    };
    for (const Case& c : {Case{1.0f, 0.9f}, Case{0.02f, 0.01f}})
    {
        nodes.clear();
        scene = new QuvScene;
        view->SetScene(scene.get(), 3);
        floor(1, 0, -50, 50);
        box(2, {0, c.ceilingBottom + 0.01f, 0}, {10, 0.02f, 10});
        place(0, c.startY, 0);
        view->UpdateMovement(kStep);
        SCOPED_TRACE(c.ceilingBottom);
        EXPECT_NEAR(c.ceilingBottom, position()[1], kTolerance);
        EXPECT_GE(position()[1], 0.0f);
    }
}

TEST_F(CollisionTest, EyeBelowItsHeightRisesByTheIncrementOnlyWithinAStep)
{
    floor(1, 0, -50, 50);
    struct Case
    {
        float startY, expectedY;
    };
    // 0.12 below its height (within a step): rises by 0.03; 0.82 below: stands up at once.
    for (const Case& c : {Case{1.7f, 1.73f}, Case{1.0f, 1.82f}})
    {
        place(0, c.startY, 0);
        view->UpdateMovement(kStep);
        SCOPED_TRACE(c.startY);
        EXPECT_NEAR(c.expectedY, position()[1], kTolerance);
    }
}

TEST_F(CollisionTest, ViewWithoutALeftSceneNeverMoves)
{
    osg::ref_ptr<QuvView> lonely = new QuvView;
    lonely->SetCollision(true);
    lonely->SetVelocity(0, 0, 1, 1);
    lonely->UpdateMovement(1.0);
    lonely->SetTranslation(5, 5, 5, 0, 0, false);
    lonely->SetTranslation(1, 1, 1, 0, 1, false);
    lonely->Move(0, 0, 3, 2);
    Vec3 p{};
    lonely->GetTranslation(p.data());
    expectNear(p, {0, 1.82f, 0});
}

TEST_F(CollisionTest, SetTranslationWalksToTheTargetAndKeepsTheVelocity)
{
    floor(1, 0, -50, 50);
    box(2, {0, 1, 2.5f}, {10, 10, 1});
    view->SetVelocity(0.5f, 0, 0, 1);
    view->SetTranslation(0, 1.82f, 5, 0, 0, false);
    // The straight way crosses the wall: the move is refused.
    expectNear(position(), {0, 1.82f, 0});
    view->SetTranslation(0, 1.82f, 1, 0, 0, false);
    expectNear(position(), {0, 1.82f, 1});
    expectNear(velocity(1), {0.5f, 0, 0});
}

// --- The probes quiet only their own thread ---

// Captures what the engine's own handler would write.
class CapturingHandler : public QuvNotifyHandler
{
public:
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return written;
    }

protected:
    void write(osg::NotifySeverity, const char* message) override
    {
        // The notify streams also flush empty buffers.
        if (!*message)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        written.push_back(message);
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> written;
};

// A node in the world that logs while an intersection test passes it, and
// makes another thread log meanwhile.
class LoggingNode : public osg::Group
{
public:
    LoggingNode() { setCullingActive(false); }
    void traverse(osg::NodeVisitor& nv) override
    {
        if (nv.getVisitorType() == osg::NodeVisitor::INTERSECTION_VISITOR && !logged)
        {
            logged = true;
            osg::notify(osg::WARN) << "** WARNING: from the probing thread" << std::endl;
            osg::notify(osg::FATAL) << "** ERROR: fatal from the probing thread" << std::endl;
            std::thread other([] { osg::notify(osg::WARN) << "** WARNING: from another thread" << std::endl; });
            other.join();
        }
        osg::Group::traverse(nv);
    }
    bool logged = false;
};

TEST_F(CollisionTest, ProbesQuietOnlyTheirOwnThreadAndKeepTheLevel)
{
    osg::ref_ptr<CapturingHandler> handler = new CapturingHandler;
    osg::ref_ptr<osg::NotifyHandler> previous = osg::getNotifyHandler();
    const osg::NotifySeverity previousLevel = osg::getNotifyLevel();
    osg::setNotifyLevel(osg::NOTICE);
    osg::setNotifyHandler(handler.get());

    osg::ref_ptr<LoggingNode> logger = new LoggingNode;
    scene->GetWorldRoot()->addChild(logger.get());
    view->SetVelocity(0, 0, 1, 1);
    view->UpdateMovement(kStep);
    osg::notify(osg::WARN) << "** WARNING: after the probes" << std::endl;

    osg::setNotifyHandler(previous.get());
    osg::setNotifyLevel(previousLevel);
    ASSERT_TRUE(logger->logged);
    EXPECT_EQ((std::vector<std::string>{"** ERROR: fatal from the probing thread\n",
                                        "** WARNING: from another thread\n", "** WARNING: after the probes\n"}),
              handler->lines());
}

} // namespace
