// The built-in mouse navigator on real views: the button table with its dead
// zone, speeds and turn rates, stopping on release (a falling view with
// collision keeps falling), the reset pose, the cluster report and a missing
// view.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "gui/QuvDefaultMouseNavigator.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/RecordingClusterHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;

constexpr int kLeft = 1, kMiddle = 2, kRight = 4;
constexpr double kFrame = 0.1;
constexpr float kTolerance = 1e-4f;

void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], kTolerance) << what << ", component " << i;
}

// A navigator of its own driving one fresh view of scene 0.
class Navigator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = engine().AddView(0);
        ASSERT_GE(view, 0);
        info.viewIndex = view;
    }

    Vec3 ownVelocity()
    {
        Vec3 v{};
        engine().View_GetVelocity(view, v.data(), 3);
        return v;
    }
    Vec3 worldVelocity()
    {
        Vec3 v{};
        engine().View_GetVelocity(view, v.data(), 0);
        return v;
    }
    Vec3 position()
    {
        Vec3 p{};
        engine().View_GetTranslation(view, p.data());
        return p;
    }
    Vec4 headAxisAngle()
    {
        Vec4 a{};
        engine().View_GetRotationAxisAngle(view, a.data(), 8);
        return a;
    }
    // Presses (or releases to) the mask with the pointer at the normalised
    // window position (0 .. 1, y from the bottom).
    bool mouse(int id, int mask, float x, float y)
    {
        return navigator->handleEvent(MouseEvent(id, 0.0, 1, mask, x, y), info);
    }
    bool update() { return navigator->handleEvent(UpdateEvent(1, kFrame, kFrame), info); }

    osg::ref_ptr<QuvDefaultMouseNavigator> navigator = new QuvDefaultMouseNavigator;
    QuvCameraInfo info;
    int view = -1;
};

struct ButtonCase
{
    const char* name;
    int mask;
    float x, y;          // pointer, normalised window position
    Vec3 startVelocity;  // own frame
    Vec3 velocity;       // own frame after one frame
    Vec3 turnAxis;       // head rotation after the frame: axis ...
    float turnDegrees;   // ... and angle; 0 for none
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& c) { return out << c.name; }

class NavigatorButtons : public Navigator, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(NavigatorButtons, OneFrameSetsTheVelocityAndTurn)
{
    const ButtonCase& c = GetParam();
    engine().View_SetVelocity(view, c.startVelocity[0], c.startVelocity[1], c.startVelocity[2], 3);
    EXPECT_FALSE(mouse(MOUSEDOWN_EVENT, c.mask, c.x, c.y));
    EXPECT_FALSE(update());

    expectNear(ownVelocity(), c.velocity, "velocity");
    const Vec4 turn = headAxisAngle();
    EXPECT_NEAR(c.turnDegrees, turn[3], 1e-3f);
    if (c.turnDegrees != 0.0f)
        expectNear({turn[0], turn[1], turn[2]}, c.turnAxis, "turn axis");
}

// Full deflection is 6 units and 170 degrees per second; one frame is 0.1 s.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigatorButtons,
    ::testing::Values(
        ButtonCase{"LeftInsideTheDeadZone", kLeft, 0.5f, 0.515f, {0, 0, 0}, {0, 0, 0}, {}, 0.0f},
        ButtonCase{"LeftHalfwayUpGoesForwardAtThree", kLeft, 0.5f, 0.75f, {0, 0, 0}, {0, 0, 3}, {}, 0.0f},
        ButtonCase{"LeftToTheSideTurnsAboutUp", kLeft, 0.75f, 0.5f, {0, 0, 2}, {0, 0, 0}, {0, 1, 0}, 8.5f},
        ButtonCase{"LeftAndMiddleNeitherMoveNorTurn", kLeft | kMiddle, 0.9f, 0.9f, {0, 0, 2}, {0, 0, 2}, {}, 0.0f},
        ButtonCase{"RightSlidesAndKeepsTheForwardSpeed", kRight, 0.75f, 0.25f, {0, 0, 2}, {3, -3, 2}, {}, 0.0f},
        ButtonCase{"RightInsideTheDeadZoneStopsSliding", kRight, 0.52f, 0.48f, {1, 1, 2}, {0, 0, 2}, {}, 0.0f},
        ButtonCase{"LeftAndRightStopAndPitch", kLeft | kRight, 0.5f, 0.75f, {0, 0, 2}, {0, 0, 0}, {-1, 0, 0}, 8.5f},
        ButtonCase{"LeftAndRightRoll", kLeft | kRight | kMiddle, 0.75f, 0.5f, {1, 0, 0}, {0, 0, 0}, {0, 0, -1},
                   8.5f}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(Navigator, PointerMovesWithoutButtonsChangeNothingUntilPressed)
{
    MouseMoveEvent move;
    move.x = 0.5f;
    move.y = 0.75f;
    move.mask = kLeft; // a move does not change the buttons
    EXPECT_FALSE(navigator->handleEvent(move, info));
    update();
    expectNear(ownVelocity(), {0, 0, 0}, "before the press");
    EXPECT_NEAR(0.5f, navigator->getPointerY(), kTolerance);

    mouse(MOUSEDOWN_EVENT, kLeft, 0.5f, 0.75f);
    move.y = 1.0f;
    navigator->handleEvent(move, info);
    update();
    expectNear(ownVelocity(), {0, 0, 6}, "pointer at the top");
}

TEST_F(Navigator, ReleasingEveryButtonStopsHorizontalMotion)
{
    mouse(MOUSEDOWN_EVENT, kLeft, 0.5f, 0.75f);
    update();
    ASSERT_NEAR(3.0f, ownVelocity()[2], kTolerance);

    // Releasing one of two buttons keeps the motion.
    engine().View_SetVelocity(view, 1, -2, 1, 0);
    mouse(MOUSEDOWN_EVENT, kLeft | kMiddle, 0.5f, 0.75f);
    mouse(MOUSEUP_EVENT, kLeft, 0.5f, 0.75f);
    expectNear(worldVelocity(), {1, -2, 1}, "one button still held");

    mouse(MOUSEUP_EVENT, 0, 0.5f, 0.75f);
    expectNear(worldVelocity(), {0, 0, 0}, "released, collision off");
    EXPECT_EQ(0, navigator->getButtons());
    update();
    expectNear(worldVelocity(), {0, 0, 0}, "a frame after the release");
}

TEST_F(Navigator, AFallingViewWithCollisionKeepsFallingAfterTheRelease)
{
    QuvEngineState::get().context().views.get(view)->SetCollision(true);
    mouse(MOUSEDOWN_EVENT, kLeft, 0.5f, 0.75f);
    engine().View_SetVelocity(view, 1, -2, 1, 0);
    mouse(MOUSEUP_EVENT, 0, 0.5f, 0.75f);
    expectNear(worldVelocity(), {0, -2, 0}, "released, collision on");
}

TEST_F(Navigator, ResetWithoutAKeptPoseGoesToTheOriginAtEyeHeight)
{
    engine().View_SetTranslation(view, 4, 5, 6, 0, 0);
    engine().View_SetRotationAxisAngle(view, 0, 1, 0, 40, 8, 0);
    engine().View_SetVelocity(view, 1, 1, 1, 0);
    const float eye = QuvEngineState::get().context().views.get(view)->GetEyeheight();

    navigator->reset(info);

    expectNear(position(), {0, eye, 0}, "position");
    EXPECT_NEAR(0.0f, headAxisAngle()[3], 1e-3f);
    expectNear(worldVelocity(), {0, 0, 0}, "velocity");
}

TEST_F(Navigator, ResetReturnsToTheKeptPose)
{
    engine().View_SetTranslation(view, 1, 3, 2, 0, 0);
    engine().View_SetRotationAxisAngle(view, 0, 1, 0, 30, 8, 0);
    navigator->setReset(info);
    engine().View_SetTranslation(view, 5, 5, 5, 0, 0);
    engine().View_SetRotationAxisAngle(view, 1, 0, 0, 80, 8, 0);

    navigator->reset(info);

    expectNear(position(), {1, 3, 2}, "position");
    const Vec4 turn = headAxisAngle();
    EXPECT_NEAR(30.0f, turn[3], 1e-3f);
    expectNear({turn[0], turn[1], turn[2]}, {0, 1, 0}, "axis");
}

TEST_F(Navigator, KeepingResettingAndEveryEventReportToTheCluster)
{
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    navigator->setReset(info);
    const std::size_t afterKeep = cluster->inputs.size();
    EXPECT_GT(afterKeep, 0u);
    navigator->reset(info);
    const std::size_t afterReset = cluster->inputs.size();
    EXPECT_GT(afterReset, afterKeep);
    update();
    EXPECT_GT(cluster->inputs.size(), afterReset);
    engine().Cluster_SetHandler(nullptr);
}

TEST_F(Navigator, WithoutTheViewNothingChanges)
{
    info.viewIndex = 999;
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    engine().Cluster_SetHandler(cluster.get());
    EXPECT_FALSE(mouse(MOUSEDOWN_EVENT, kLeft, 0.5f, 1.0f));
    EXPECT_FALSE(update());
    navigator->setReset(info);
    navigator->reset(info);
    EXPECT_TRUE(cluster->inputs.empty());
    EXPECT_EQ(0, navigator->getButtons());
    engine().Cluster_SetHandler(nullptr);
}

TEST(NavigatorInTheEngine, HoldingTheLeftButtonFliesViewZeroThroughTheHub)
{
    // The context's own navigator, reached through the view manager.
    const float eye = engine().View_Get(0)->GetEyeheight();
    QuvEventManager::get().sendEvent(MouseEvent(MOUSEDOWN_EVENT, 0.0, 1, kLeft, 0.5f, 0.75f));
    for (int frame = 1; frame <= 10; ++frame)
        QuvEventManager::get().sendEvent(UpdateEvent(frame, kFrame, frame * kFrame));
    Vec3 v{};
    engine().View_GetVelocity(0, v.data(), 3);
    EXPECT_NEAR(3.0f, v[2], kTolerance);
    QuvEventManager::get().sendEvent(MouseEvent(MOUSEUP_EVENT, 0.0, 1, 0, 0.5f, 0.75f));
    engine().View_GetVelocity(0, v.data(), 3);
    EXPECT_NEAR(0.0f, v[2], kTolerance);
    Vec3 p{};
    engine().View_GetTranslation(0, p.data());
    // Ten frames at 3 units per second along the view's own forward axis.
    EXPECT_NEAR(3.0f, std::abs(p[0]) + std::abs(p[2]), 1e-3f);
    EXPECT_NEAR(eye, p[1], kTolerance);
}

} // namespace
