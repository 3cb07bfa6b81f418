// Views through the facade and the frame: the view manager moving views on
// UPDATE_EVENT, input routing to the view handler, adding and removing views
// with their head lights, links and windows, and the bad-id outputs.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/QuvHotspot.h"
#include "events/links/QuvLink.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvGUINode.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowPickSurface.h"
#include "scene/QuvLight.h"
#include "scene/QuvNode.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }
QuvViewManager& manager() { return *context().viewManager; }

using Vec3 = std::array<float, 3>;

constexpr float kTolerance = 1e-4f;

Vec3 viewPosition(int view)
{
    Vec3 out{};
    engine().View_GetTranslation(view, out.data());
    return out;
}

void expectNear(const Vec3& actual, const Vec3& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << "component " << i;
}

int frameNumber = 0;

void sendUpdates(int count, double elapsed)
{
    for (int i = 0; i < count; ++i)
    {
        ++frameNumber;
        QuvEventManager::get().sendEvent(UpdateEvent(frameNumber, elapsed, frameNumber * elapsed));
    }
}

// Counts what reaches it.
class CountingViewHandler : public QuvViewHandler
{
public:
    void setReset(QuvCameraInfo&) override { ++resets; }
    void reset(QuvCameraInfo&) override {}
    bool handleEvent(const quv::Event& event, QuvCameraInfo& info) override
    {
        ids.push_back(event.id);
        views.push_back(info.getView());
        return true;
    }
    std::vector<int> ids;
    std::vector<int> views;
    int resets = 0;
};

// --- The manager moves views on every UPDATE_EVENT ---

struct RoutingCase
{
    const char* name;
    std::function<void(QuvViewManager&, CountingViewHandler*)> setUp;
    bool handlerSeesEvents;
};

class ViewManagerRouting : public ::testing::TestWithParam<RoutingCase>
{
};

TEST_P(ViewManagerRouting, TenUpdatesMoveOneUnitAlongTheLookDirection)
{
    const int view = engine().AddView(0);
    engine().View_SetRotationAxisAngle(view, 0, 1, 0, 90, 2, 0);
    engine().View_MoveRelative(view, 2);
    engine().View_SetVelocity(view, 0, 0, 1, 1);
    osg::ref_ptr<CountingViewHandler> handler = new CountingViewHandler;
    engine().Event_SetViewHandler(handler.get());
    GetParam().setUp(manager(), handler.get());

    sendUpdates(10, 0.1);
    QuvEventManager::get().sendEvent(KeyEvent(KEYDOWN_EVENT, 'a', 0.0, 0, 0));

    expectNear(viewPosition(view), {1, 1.82f, 0});
    expectNear(viewPosition(0), {0, 1.82f, 0});
    if (GetParam().handlerSeesEvents)
    {
        ASSERT_EQ(11u, handler->ids.size());
        EXPECT_EQ(UPDATE_EVENT, handler->ids.front());
        EXPECT_EQ(KEYDOWN_EVENT, handler->ids.back());
        EXPECT_EQ(0, handler->views.front());
    }
    else
    {
        EXPECT_TRUE(handler->ids.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewManagerRouting,
    ::testing::Values(
        RoutingCase{"WithHandler", [](QuvViewManager&, CountingViewHandler*) {}, true},
        RoutingCase{"NoHandler", [](QuvViewManager& m, CountingViewHandler*) { m.setViewHandler(nullptr); }, false},
        RoutingCase{"MouseOverride", [](QuvViewManager& m, CountingViewHandler*) { m.mouseOverride = true; },
                    false},
        RoutingCase{"GuiFocus",
                    [](QuvViewManager& m, CountingViewHandler*) {
                        osg::ref_ptr<QuvGUIHandler> gui = new QuvGUIHandler;
                        const int group = engine().AddGUIGroup(0, -1);
                        osg::ref_ptr<QuvPickSurface> owner =
                            new QuvWindowPickSurface(context().windows.get(0), new osg::Group, -1, false);
                        gui->setFocus(dynamic_cast<QuvGUINode*>(context().nodes.get(group)), owner.get());
                        m.setGUIHandler(gui.get());
                    },
                    false},
        RoutingCase{"NoNavigatedView",
                    [](QuvViewManager& m, CountingViewHandler*) {
                        m.viewIndex = -1;
                        m.setWindow(nullptr);
                    },
                    false}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

TEST(ViewManager, NavigatedViewFollowsTheIndexThenTheWindow)
{
    const int view = engine().AddView(0);
    EXPECT_EQ(0, engine().Event_GetViewHandlerView());
    engine().Event_SetViewHandlerView(view);
    EXPECT_EQ(view, engine().Event_GetViewHandlerView());
    engine().Event_SetViewHandlerView(-1);
    context().windows.get(0)->SetView(context().views.get(view));
    EXPECT_EQ(view, engine().Event_GetViewHandlerView());
    manager().setWindow(nullptr);
    EXPECT_EQ(-1, engine().Event_GetViewHandlerView());
}

TEST(ViewManager, BuiltInNavigatorResetsTheHeadAndTranslation)
{
    engine().View_SetTranslation(0, 1, 0, 2, 0, 0);
    engine().View_SetRotationAxisAngle(0, 0, 1, 0, 30, 8, 0);
    engine().Event_SetResetViewHandler();
    engine().View_SetTranslation(0, 5, 5, 5, 0, 0);
    engine().View_SetRotationAxisAngle(0, 0, 1, 0, 80, 8, 0);
    engine().View_SetVelocity(0, 1, 0, 1, 0);
    engine().Event_ResetViewHandler();
    expectNear(viewPosition(0), {1, 0, 2});
    std::array<float, 4> axisAngle{};
    engine().View_GetRotationAxisAngle(0, axisAngle.data(), 8);
    EXPECT_NEAR(30.0f, axisAngle[3], 1e-3f);
    Vec3 velocity{};
    engine().View_GetVelocity(0, velocity.data(), 0);
    expectNear(velocity, {0, 0, 0});
}

// --- Adding and removing views ---

TEST(ViewFacade, AddViewOfARemovedSceneGivesMinusOne)
{
    const int scene = engine().AddScene();
    ASSERT_TRUE(engine().Scene_Remove(scene));
    const int views = context().views.size();
    EXPECT_EQ(-1, engine().AddView(scene));
    EXPECT_EQ(-1, engine().AddView(99));
    EXPECT_EQ(views, context().views.size());
}

TEST(ViewFacade, NewViewSeesTheSceneWithBothEyesAndHasItsOwnHeadLight)
{
    const int scene = engine().AddScene();
    const int view = engine().AddView(scene);
    EXPECT_EQ(scene, engine().View_GetScene(view, 1));
    EXPECT_EQ(scene, engine().View_GetScene(view, 2));
    const int light = engine().View_GetHeadLight(view);
    ASSERT_GE(light, 0);
    EXPECT_NE(engine().View_GetHeadLight(0), light);
    auto* headLight = dynamic_cast<QuvLight*>(context().nodes.get(light));
    ASSERT_NE(nullptr, headLight);
    EXPECT_TRUE(headLight->isHeadLight());
    EXPECT_EQ(0, headLight->GetNumber());
    ASSERT_EQ(1u, headLight->getTransform()->getNumChildren());
    EXPECT_EQ(headLight->getModel(), headLight->getTransform()->getChild(0));
}

TEST(ViewFacade, HeadLightPointsAlongTheViewsBackwardAxis)
{
    engine().View_SetLookAt(0, 5, 1.82f, 0, 0, 16);
    QuvView* view = engine().View_Get(0);
    view->getMatrix();
    auto* light = dynamic_cast<QuvLight*>(context().nodes.get(engine().View_GetHeadLight(0)));
    ASSERT_NE(nullptr, light);
    const osg::Vec4 position = light->getLight()->getPosition();
    // Looking along +x of the engine frame: the backward axis is -x.
    EXPECT_NEAR(-1.0f, position.x(), kTolerance);
    EXPECT_NEAR(0.0f, position.y(), kTolerance);
    EXPECT_NEAR(0.0f, position.z(), kTolerance);
    EXPECT_EQ(0.0f, position.w());
}

TEST(ViewFacade, RemovingMainViewIsRefused)
{
    quvtest::NotifyCapture capture(osg::FATAL);
    EXPECT_FALSE(engine().View_Remove(0));
    EXPECT_TRUE(capture.hasLine("** ERROR: Cannot delete main view"));
    EXPECT_NE(nullptr, engine().View_Get(0));
    EXPECT_FALSE(engine().View_Remove(99));
    EXPECT_FALSE(engine().View_Remove(-1));
}

TEST(ViewFacade, RemovingAViewLetsEverythingThatHeldItGo)
{
    const int view = engine().AddView(0);
    QuvView* removed = engine().View_Get(view);
    const int light = engine().View_GetHeadLight(view);
    const int window = engine().AddWindow(view);
    ASSERT_EQ(removed, context().windows.get(window)->GetView());
    engine().Event_SetViewHandlerView(view);
    engine().Hotspot_Add(1, 1, -1, 0, 0, 1, 1, 0, 0);
    QuvHotspot::find()->setView(removed);
    const int node = engine().AddGroup(0, -1);
    const int link = engine().Link_Create(engine().Linkable_Get(view, 1), engine().Linkable_Get(node, 0), 0);
    ASSERT_GE(link, 0);

    EXPECT_TRUE(engine().View_Remove(view));
    EXPECT_EQ(nullptr, engine().View_Get(view));
    EXPECT_EQ(engine().View_Get(0), context().windows.get(window)->GetView());
    EXPECT_EQ(engine().View_Get(0), QuvHotspot::find()->getView());
    EXPECT_EQ(-1, manager().viewIndex);
    EXPECT_EQ(nullptr, context().links.get(link));
    EXPECT_EQ(nullptr, context().nodes.get(light));
    EXPECT_FALSE(engine().View_Remove(view));
}

TEST(ViewFacade, RemovingAnotherViewKeepsTheManagersIndex)
{
    const int first = engine().AddView(0);
    const int second = engine().AddView(0);
    engine().Event_SetViewHandlerView(first);
    EXPECT_TRUE(engine().View_Remove(second));
    EXPECT_EQ(first, manager().viewIndex);
}

TEST(ViewFacade, RemovingTheHeadLightNodeReleasesItFromTheView)
{
    const int view = engine().AddView(0);
    const int light = engine().View_GetHeadLight(view);
    ASSERT_TRUE(engine().Node_Remove(light, false));
    EXPECT_EQ(-1, engine().View_GetHeadLight(view));
    EXPECT_EQ(nullptr, engine().View_Get(view)->GetHeadLight());
    EXPECT_TRUE(engine().View_Remove(view));
}

TEST(ViewFacade, LinkFromTheViewMovesANodeOnTheNextFrame)
{
    quv::Linkable* view = engine().Linkable_Get(0, 1);
    ASSERT_EQ(engine().View_Get(0), view);
    const int node = engine().AddGroup(0, -1);
    ASSERT_GE(engine().Link_Create(view, engine().Linkable_Get(node, 0), 0), 0);
    engine().View_SetTranslation(0, 3, 4, 5, 0, 0);
    sendUpdates(1, 0.016);
    Vec3 p{};
    engine().Node_GetTranslation(node, p.data(), 0);
    expectNear(p, {3, 4, 5});
}

TEST(ViewFacade, SecondContextNamesTheSharedHeadLightInItsOwnTable)
{
    QuvLight* shared = engine().View_Get(0)->GetHeadLight();
    ASSERT_NE(nullptr, shared);
    const int ownId = engine().View_GetHeadLight(0);
    const int other = engine().Context_Add();
    engine().Context_Set(other);
    const int sharedId = engine().View_GetHeadLight(0);
    ASSERT_GE(sharedId, 0);
    EXPECT_EQ(shared, context().nodes.get(sharedId));
    EXPECT_EQ(shared, engine().View_Get(0)->GetHeadLight());
    const int secondView = engine().AddView(0);
    EXPECT_NE(shared, engine().View_Get(secondView)->GetHeadLight());
    engine().Context_Set(0);
    EXPECT_EQ(ownId, engine().View_GetHeadLight(0));
    EXPECT_EQ(ownId, shared->GetID());
}

// --- Bad ids ---

TEST(ViewFacade, BadIdsLeaveThePrefilledOutputs)
{
    const int bad = 99;
    struct Getter
    {
        const char* name;
        std::function<void(float*)> call;
        std::vector<float> expected;
    };
    const std::vector<Getter> getters{
        {"GetTranslation", [](float* o) { engine().View_GetTranslation(bad, o); }, {0, 0, 0}},
        {"GetRotationEuler", [](float* o) { engine().View_GetRotationEuler(bad, o, 2); }, {0, 0, 0}},
        {"GetRotationQuat", [](float* o) { engine().View_GetRotationQuat(bad, o, 2); }, {0, 0, 0, 1}},
        {"GetRotationAxisAngle", [](float* o) { engine().View_GetRotationAxisAngle(bad, o, 2); }, {0, 1, 0, 0}},
        {"GetLookVector", [](float* o) { engine().View_GetLookVector(bad, o, 2); }, {0, 0, 1, 0, 1, 0}},
        {"GetMatrix", [](float* o) { engine().View_GetMatrix(bad, o, 2); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"GetVelocity", [](float* o) { engine().View_GetVelocity(bad, o, 0); }, {0, 0, 0}},
    };
    for (const Getter& g : getters)
    {
        std::vector<float> out(g.expected.size(), 7.0f);
        g.call(out.data());
        EXPECT_EQ(g.expected, out) << g.name;
    }
    EXPECT_EQ(nullptr, engine().View_Get(bad));
    EXPECT_EQ(-1, engine().View_GetScene(bad, 1));
    EXPECT_EQ(-1, engine().View_GetHeadLight(bad));
    EXPECT_EQ(-1, engine().View_GetHeadLight(-1));

    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine().View_SetScene(bad, 0, 3);
    engine().View_SetTranslation(bad, 1, 2, 3, 0, 0);
    engine().View_SetLookAt(bad, 1, 2, 3, 0, 8);
    engine().View_SetRotationAxisAngle(bad, 0, 1, 0, 5, 8, 0);
    engine().View_SetRotationQuat(bad, 0, 0, 0, 1, 8, 0);
    engine().View_SetRotationEuler(bad, 1, 2, 3, 8, 0);
    engine().View_SetMatrix(bad, m, 2, 0);
    engine().View_Reset(bad, 28);
    engine().View_SetEyeHeight(bad, 1, true);
    engine().View_SetVelocity(bad, 1, 2, 3, 0);
    engine().View_SetGravity(bad, 1);
    engine().View_SetStepSize(bad, 1);
    engine().View_SetCollisionBuffer(bad, 1);
    engine().View_SetCollision(bad, true);
    engine().View_MoveRelative(bad, 16);
    engine().View_Move(bad, 1, 2, 3, 2);
    expectNear(viewPosition(0), {0, 1.82f, 0});
}

TEST(ViewFacade, SetSceneIgnoresAnUnknownScene)
{
    const int scene = engine().AddScene();
    engine().View_SetScene(0, scene, 2);
    engine().View_SetScene(0, 99, 3);
    EXPECT_EQ(0, engine().View_GetScene(0, 1));
    EXPECT_EQ(scene, engine().View_GetScene(0, 2));
}

} // namespace
