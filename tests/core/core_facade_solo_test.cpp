// The thin facade families (events, timers, window messages, view handler,
// node targets) and the resource-context stack, through the facade.

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvWindowMessageRegistry.h"
#include "events/QuvEventManager.h"
#include "events/QuvNetworkHandler.h"
#include "events/QuvTimer.h"
#include "render/QuvResourceContext.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}
QuvEngineState& state()
{
    engine();
    return QuvEngineState::get();
}

class Recorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage& message) override
    {
        message.handled = true;
        ++windowMessages;
    }
    void handleEvent(const quv::Event& event) override
    {
        events.push_back(event.id);
        removed.emplace_back(event.getId(), event.getMask());
    }
    std::vector<int> events;
    std::vector<std::pair<int, int>> removed;
    int windowMessages = 0;
};

double g_clock = 0.0;

TEST(EventFamily, NetworkHandlersShareOneServiceAndOneTask)
{
    unsigned tasks = engine().Event_GetRegistered(UPDATE_EVENT);
    engine().Event_Register(NETWORK_EVENT, nullptr, 0);
    EXPECT_EQ(nullptr, state().networkHandler.get());

    osg::ref_ptr<Recorder> first = new Recorder, second = new Recorder;
    engine().Event_Register(NETWORK_EVENT, first.get(), 0);
    ASSERT_NE(nullptr, state().networkHandler.get());
    EXPECT_EQ((std::set<int>{4950}), state().networkHandler->getPorts());
    EXPECT_TRUE(state().listenPorts.empty());
    EXPECT_EQ(tasks + 1, engine().Event_GetRegistered(UPDATE_EVENT));

    engine().Event_Register(NETWORK_EVENT, second.get(), 0);
    EXPECT_EQ(1u, state().networkHandler->getPorts().size());
    EXPECT_EQ(tasks + 1, engine().Event_GetRegistered(UPDATE_EVENT));
    engine().Event_Unregister(first.get());
    engine().Event_Unregister(second.get());
}

TEST(EventFamily, AMailboxThatCannotOpenIsTriedAgainAndAddsNoTask)
{
    // The inbox's folder cannot be made where a file of that name stands.
    quvtest::TempDir runtime;
    runtime.write("quvane", "");
    quvtest::ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().c_str());
    quvtest::NotifyCapture log;
    unsigned tasks = engine().Event_GetRegistered(UPDATE_EVENT);
    osg::ref_ptr<Recorder> handler = new Recorder;
    engine().Event_Register(MAIL_EVENT, handler.get(), 0);
    engine().Event_Register(MAIL_EVENT, handler.get(), 0);
    EXPECT_EQ(2, log.countLine("** ERROR: Failed to create inbox"));
    EXPECT_EQ(tasks, engine().Event_GetRegistered(UPDATE_EVENT));
    EXPECT_EQ(nullptr, state().mailboxHandler.get());
    engine().Event_Unregister(handler.get());
}

TEST(EventFamily, UnregisteringAHandlerDropsItsWindowMessagesAndTimers)
{
    state().timer->setClock([] { return g_clock; });
    osg::ref_ptr<Recorder> handler = new Recorder, other = new Recorder;
    engine().Event_Register(KEYDOWN_EVENT, handler.get(), 0);
    engine().Event_AddWindowMessage(handler.get(), 0x0201);
    engine().Event_StartTimer(handler.get(), 1, 1.0, -1);
    engine().Event_StartTimer(other.get(), 1, 1.0, -1);
    engine().Event_StartTimer(other.get(), 2, 1.0, -1);
    engine().Event_KillTimer(other.get(), 1);

    engine().Event_Unregister(handler.get());
    g_clock += 5.0;
    state().timer->update();
    EXPECT_TRUE(handler->events.empty());
    // Only the other handler's timer 2 is left.
    EXPECT_EQ((std::vector<int>{TIMER_EVENT}), other->events);
    quv::win::LRESULT result = 0;
    EXPECT_FALSE(QuvWindowMessageRegistry::get().dispatch(0, 0x0201, 0, 0, result));
    EXPECT_EQ(0, handler->windowMessages);
    engine().Event_KillTimer(other.get());
}

TEST(ViewHandlerFamily, NullPutsTheNavigatorBack)
{
    QuvContext& context = state().context();
    class Navigator : public QuvViewHandler
    {
    public:
        void setReset(QuvCameraInfo&) override { ++resets; }
        void reset(QuvCameraInfo&) override {}
        bool handleEvent(const quv::Event&, QuvCameraInfo&) override { return false; }
        int resets = 0;
    };
    osg::ref_ptr<Navigator> navigator = new Navigator;
    engine().Event_SetViewHandler(navigator.get());
    EXPECT_EQ(navigator.get(), context.viewManager->viewHandler.get());
    engine().Event_SetResetViewHandler();
    EXPECT_EQ(1, navigator->resets);
    engine().Event_SetViewHandler(nullptr);
    EXPECT_EQ(context.navigator.get(), context.viewManager->viewHandler.get());

    EXPECT_EQ(0, engine().Event_GetViewHandlerView()); // the view of window 0
    engine().Event_SetViewHandlerView(3);
    EXPECT_EQ(3, engine().Event_GetViewHandlerView());
    engine().Event_SetViewHandlerView(-1);
}

TEST(NodeTarget, CanvasCodesFallBackAndWindowCodesNeedTheWindow)
{
    struct Case
    {
        int index, code;
        bool exists;
        int resolvedCode;
    };
    // Scenes 0-5 and window 0 exist; window 0 has no default canvas.
    for (Case c : {Case{0, -8, true, -3}, Case{0, -7, true, -4}, Case{5, -8, true, -3}, Case{5, -7, false, -4},
                   Case{0, -5, true, -5}, Case{1, -5, false, -5}, Case{5, -1, true, -1}, Case{6, -1, false, -1},
                   Case{2, 12, true, 12}})
    {
        int index = c.index, code = c.code;
        EXPECT_EQ(c.exists, engine().resolveNodeTarget(index, code)) << c.index << " " << c.code;
        EXPECT_EQ(c.resolvedCode, code) << c.index << " " << c.code;
    }
}

TEST(ResourceContexts, PopKeepsTheRootAndRemovalRefusesWhatIsInUse)
{
    quvtest::NotifyCapture log;
    EXPECT_EQ(0, engine().ResourceContext_GetCurrent());
    engine().ResourceContext_Pop();
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot pop from empty resource context stack"));
    EXPECT_EQ(0, engine().ResourceContext_GetCurrent());
    EXPECT_FALSE(engine().ResourceContext_Remove(0));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot delete main resource context"));

    int parent = engine().AddResourceContext(); // nested in the root
    engine().ResourceContext_Push(parent);
    int child = engine().AddResourceContext();  // nested in the parent
    engine().ResourceContext_Push(child);
    int scene = engine().AddScene();            // a member of the child
    engine().ResourceContext_Pop();             // the parent is current
    EXPECT_FALSE(engine().ResourceContext_Remove(parent));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot delete active resource context"));

    engine().ResourceContext_Pop();             // the root is current
    engine().ResourceContext_Push(child);
    engine().ResourceContext_Push(0);           // the child is on the stack, not current
    EXPECT_FALSE(engine().ResourceContext_Remove(parent));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot delete resource context that is currently in resource stack"));
    EXPECT_TRUE(state().context().scenes.valid(scene));
    EXPECT_TRUE(state().context().resourceContexts.valid(child));

    engine().ResourceContext_Pop();
    engine().ResourceContext_Pop();
    EXPECT_TRUE(engine().ResourceContext_Remove(parent));
}

TEST(ResourceContexts, RemovingATreeRemovesMembersInnermostFirst)
{
    osg::ref_ptr<Recorder> removals = new Recorder;
    QuvEventManager::get().addHandler(REMOVE_EVENT, removals.get(), 0);

    int outer = engine().AddResourceContext();
    engine().ResourceContext_Push(outer);
    int scene = engine().AddScene();
    int inner = engine().AddResourceContext();
    engine().ResourceContext_Push(inner);
    int view = engine().AddView(scene);
    int headLight = engine().View_GetHeadLight(view);
    osg::ref_ptr<QuvView> viewObject = state().context().views.get(view);
    osg::ref_ptr<QuvScene> sceneObject = state().context().scenes.get(scene);
    engine().ResourceContext_Pop();
    engine().ResourceContext_Pop();

    EXPECT_TRUE(engine().ResourceContext_Remove(outer));
    // The view takes its head light with it.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{headLight, 1}, {view, 2}, {inner, 17}, {scene, 4}, {outer, 17}}),
              removals->removed);
    EXPECT_EQ(-1, viewObject->GetID());
    EXPECT_EQ(-1, sceneObject->GetID());
    EXPECT_FALSE(state().context().views.valid(view));
    EXPECT_FALSE(state().context().resourceContexts.valid(inner));
    QuvEventManager::get().removeHandler(removals.get());
}

TEST(ResourceContexts, DisablingSwitchesMembersOff)
{
    int resources = engine().AddResourceContext();
    engine().ResourceContext_Push(resources);
    int scene = engine().AddScene();
    engine().ResourceContext_Pop();
    QuvScene* sceneObject = state().context().scenes.get(scene);
    engine().ResourceContext_SetEnabled(resources, 0);
    EXPECT_FALSE(engine().ResourceContext_GetEnabled(resources));
    EXPECT_FALSE(sceneObject->GetObjectActive());
    engine().ResourceContext_SetEnabled(resources, -1);
    EXPECT_TRUE(sceneObject->GetObjectActive());
    EXPECT_FALSE(engine().ResourceContext_GetEnabled(999));
    EXPECT_TRUE(engine().ResourceContext_Remove(resources));
}

} // namespace
