// The frame loop with its window on an X server of the test program's own;
// swaps are counted by a hook. One engine per process; the tests run in
// order and share it (Init once, the render loop started once, ended by the
// last test).

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvWindowMessageRegistry.h"
#include "core/QuvYieldManager.h"
#include "events/QuvClusterHandler.h"
#include "events/QuvEventManager.h"
#include "events/QuvInputHandler.h"
#include "events/QuvTimer.h"
#include "events/plugins/QuvHook.h"
#include "platform/Thread.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "tests/render/CullWatch.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <osg/Group>
#include <osg/NodeCallback>

#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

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
QuvViewer& viewer() { return *state().viewer; }

// Appends a label to a shared log whenever it hears an event.
class Logger : public quv::EventHandler
{
public:
    Logger(std::vector<std::string>& log, std::string label) : _log(log), _label(std::move(label)) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        _log.push_back(_label);
        last = event.getTime();
        dx = event.getDX();
        dy = event.getDY();
    }
    double last = 0.0;
    int dx = 0, dy = 0;

private:
    std::vector<std::string>& _log;
    std::string _label;
};

class RecordingCluster : public QuvClusterHandler
{
public:
    void handleInput(const QuvClusterTransformRecord*) override {}
    void setNodeMatrix(int, std::string&, const osg::Matrixf*, int) override {}
    void setMask(int, std::uint64_t) override {}
    void beginFrame(const double*) override { ++frames; }
    void sendUserState(unsigned, const char*, unsigned) override {}
    void update(const quv::Event&) override { ++updates; }
    void setDrawMode(int) override {}
    void setFramerate(int) override {}
    void objectAdded(unsigned, unsigned, std::uint64_t) override {}
    void objectRemoved(unsigned, unsigned, std::uint64_t) override {}
    int frames = 0;
    int updates = 0;
};

// Counts the swaps it passes on to.
class SwapCounter : public quv::Hook
{
public:
    void execute(quv::HookAction* action, void* data) override
    {
        ++swaps;
        if (getNext())
            getNext()->execute(action, data);
        else
            action->execute(data);
    }
    int swaps = 0;
};

double g_timerClock = 0.0;
osg::ref_ptr<SwapCounter> g_swaps = new SwapCounter;

// The engine with its window made and the render loop running.
// Under CTest every test runs in a process of its own, so each test asks for it.
Quv& running()
{
    state().timer->setClock([] { return g_timerClock; });
    if (!engine().IsInitialized())
    {
        engine().Init(0);
        engine().Hook_Add(1, g_swaps.get());
    }
    if (!engine().IsRunning())
        engine().BeginRenderLoop();
    return engine();
}

#define SKIP_WITHOUT_DISPLAY()                                                                                         \
    if (!quvtest::PrivateXvfb::running())                                                                              \
    GTEST_SKIP() << "no X server"

void frame()
{
    engine().BeginFrame();
    engine().Update();
    engine().Draw();
}

TEST(FrameLoop1, BeginRenderLoopNeedsInitAndRunsOnce)
{
    SKIP_WITHOUT_DISPLAY();
    state().timer->setClock([] { return g_timerClock; });
    EXPECT_FALSE(engine().BeginRenderLoop());
    ASSERT_TRUE(engine().Init(0));
    engine().Hook_Add(1, g_swaps.get());

    std::vector<std::string> log;
    osg::ref_ptr<Logger> timer = new Logger(log, "timer");
    g_timerClock = 0.0;
    engine().Event_StartTimer(timer.get(), 1, 1.0, 0);
    engine().Option_Set("quv.hint", "1", false);

    quvtest::NotifyCapture capture(osg::INFO);
    g_timerClock = 0.5;
    EXPECT_TRUE(engine().BeginRenderLoop()); // the timer is now due at 1.5
    g_timerClock = 0.9;
    EXPECT_TRUE(engine().BeginRenderLoop()); // no second restart
    EXPECT_EQ(1, capture.countLine("** INFO: Applying hint 1 to all scenes"));
    EXPECT_TRUE(engine().IsRunning());

    g_timerClock = 1.6;
    state().timer->update();
    EXPECT_EQ((std::vector<std::string>{"timer"}), log);
}

// A script thread let in while the main thread culls the windows could add
// or remove a window under the traversal: the loop's start and its frames
// open the bracket only where no window is traversed.
TEST(FrameLoop1b, WindowsAreNeverCulledWhileScriptThreadsAreLetIn)
{
    SKIP_WITHOUT_DISPLAY();
    state().timer->setClock([] { return g_timerClock; });
    ASSERT_TRUE(engine().Init(0));
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    osg::ref_ptr<quvtest::CullWatch> watch = new quvtest::CullWatch(*others);
    osg::ref_ptr<osg::Group> probe = new osg::Group;
    probe->setCullCallback(watch.get());
    state().context().scenes.get(0)->GetSceneRoot()->addChild(probe.get());
    osg::ref_ptr<QuvYieldImplementation> previous = QuvYieldManager::get().getYieldImplementation();
    QuvYieldManager::get().setYieldImplementation(others.get());

    ASSERT_TRUE(engine().BeginRenderLoop());
    const int preloadCulls = watch->culled;
    const int startBrackets = others->brackets;
    frame();
    frame();
    QuvYieldManager::get().setYieldImplementation(previous.get());

    EXPECT_GT(preloadCulls, 0) << "the loop's start preloads window 0";
    EXPECT_GT(watch->culled, preloadCulls) << "the frames cull window 0";
    EXPECT_EQ(0, watch->culledWithOthersIn);
    EXPECT_GE(startBrackets, 1) << "script threads still get in while the loop starts";
    EXPECT_GE(others->brackets, startBrackets + 2) << "and at every swap";
    EXPECT_EQ(0, others->open);
}

TEST(FrameLoop2, StandingTasksRunInPriorityOrderAroundInputAndTimers)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    std::vector<std::string> log;
    std::vector<osg::ref_ptr<Logger>> tasks;
    for (int priority : {-45, -35, -15, -5, 45})
    {
        tasks.push_back(new Logger(log, std::to_string(priority)));
        QuvEventManager::get().addHandler(UPDATE_EVENT, tasks.back().get(), priority);
    }
    osg::ref_ptr<Logger> key = new Logger(log, "key"), timer = new Logger(log, "timer");
    QuvEventManager::get().addHandler(KEYDOWN_EVENT, key.get(), 0);
    engine().Event_StartTimer(timer.get(), 7, 1.0, 0);
    g_timerClock += 10.0;
    viewer().getRenderSurface()->getInputHandler()->keyDown('a', 'A', 0, 1.0);

    frame();
    EXPECT_EQ((std::vector<std::string>{"-45", "key", "-35", "-15", "timer", "-5", "45"}), log);
    for (auto& task : tasks)
        QuvEventManager::get().removeHandler(task.get());
    QuvEventManager::get().removeHandler(key.get());
}

TEST(FrameLoop3, PostedEventsArriveBeforeTheFramesUpdate)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    std::vector<std::string> log;
    osg::ref_ptr<Logger> update = new Logger(log, "update"), posted = new Logger(log, "posted");
    const int id = engine().Event_GetID("FRAME_LOOP_POSTED");
    QuvEventManager::get().addHandler(UPDATE_EVENT, update.get(), -100);
    QuvEventManager::get().addHandler(id, posted.get(), 0);
    engine().Event_Post(new quv::Event(id));
    frame();
    EXPECT_EQ((std::vector<std::string>{"posted", "update"}), log);
    QuvEventManager::get().removeHandler(update.get());
    QuvEventManager::get().removeHandler(posted.get());
}

TEST(FrameLoop4, WindowSizeIsSentWhenItChanges)
{
    SKIP_WITHOUT_DISPLAY();
    std::vector<std::string> log;
    osg::ref_ptr<Logger> size = new Logger(log, "size");
    QuvEventManager::get().addHandler(WINDOW_SIZE_EVENT, size.get(), 0);
    running();
    // Frame 1 always reports the size; later frames only a change.
    bool firstFrame = engine().Frame_GetNumber() == 0;
    frame();
    EXPECT_EQ(firstFrame ? 1u : 0u, log.size());
    log.clear();
    frame();
    EXPECT_TRUE(log.empty());
    viewer().getRenderSurface()->setWindowSize(640, 480);
    // The window thread learns the new size from the server.
    int width = 0, height = 0;
    const double giveUp = engine().GetTick() + 30.0;
    while ((width != 640 || height != 480) && engine().GetTick() < giveUp)
    {
        quv::platform::sleepSeconds(0.002);
        viewer().getRenderSurface()->getWindowSize(width, height);
    }
    frame();
    frame();
    EXPECT_EQ((std::vector<std::string>{"size"}), log);
    EXPECT_EQ(640, size->dx);
    EXPECT_EQ(480, size->dy);
    QuvEventManager::get().removeHandler(size.get());
}

TEST(FrameLoop5, PausingFreezesTimeAndTimersAndDoesNotCountThePause)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    const double beforeFrame = engine().GetTick();
    engine().BeginFrame();
    engine().Frame_SetTimePaused(-1, "t");
    const double paused = engine().GetTick();
    EXPECT_TRUE(state().timer->isSuspended());
    double frozen = engine().Frame_GetTimeStamp();
    engine().BeginFrame();
    engine().BeginFrame();
    EXPECT_EQ(frozen, engine().Frame_GetTimeStamp());
    EXPECT_EQ(0.0, engine().Frame_GetElapsed());

    // Wait long enough that counting the pause would show.
    double until = engine().GetTick() + 0.3;
    while (engine().GetTick() < until)
    {
    }
    const double resuming = engine().GetTick();
    engine().Frame_SetTimePaused(-1, "t");
    EXPECT_FALSE(state().timer->isSuspended());
    engine().BeginFrame();
    const double after = engine().GetTick();
    // Only the stretches before and after the pause count, however long they took.
    EXPECT_LE(engine().Frame_GetTimeStamp() - frozen, (paused - beforeFrame) + (after - resuming));
}

TEST(FrameLoop6, PostSwapEventGoesOnlyToItsHandlers)
{
    SKIP_WITHOUT_DISPLAY();
    std::vector<std::string> log;
    running();
    osg::ref_ptr<Logger> postSwap = new Logger(log, "postswap");
    QuvEventManager::get().addHandler(POST_SWAP_EVENT, postSwap.get(), 0);
    double before = engine().GetTick();
    frame();
    EXPECT_EQ((std::vector<std::string>{"postswap"}), log);
    EXPECT_GE(postSwap->last, before);
    QuvEventManager::get().removeHandler(postSwap.get());
    frame();
    EXPECT_EQ(1u, log.size());
}

TEST(FrameLoop6b, StepBitsRunTheirStepsAndFlushLast)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    std::vector<std::string> log;
    osg::ref_ptr<Logger> posted = new Logger(log, "posted");
    const int id = engine().Event_GetID("FRAME_LOOP_STEP_POSTED");
    QuvEventManager::get().addHandler(id, posted.get(), 0);
    engine().Event_Post(new quv::Event(id));
    engine().Update(16, -1.0); // timers only: the post waits
    EXPECT_TRUE(log.empty());
    engine().Update(512, -1.0);
    EXPECT_EQ((std::vector<std::string>{"posted"}), log);
    engine().Update(0, 1.0);
    QuvEventManager::get().removeHandler(posted.get());
}

TEST(FrameLoop6c, RequestersSwitchStatisticsAndTheWindowsFollow)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    engine().Stats_SetEnabled(1, nullptr);
    EXPECT_TRUE(engine().Stats_GetEnabled());
    engine().Stats_SetEnabled(0, "");
    EXPECT_FALSE(engine().Stats_GetEnabled());
    engine().Profiler_SetEnabled(true); // no profiler can be reached here
    EXPECT_FALSE(engine().Profiler_GetEnabled());
    EXPECT_FALSE(engine().Stats_GetEnabled());
}

TEST(FrameLoop9, ClusterHearsEveryFrameAndQuitStopsSwapping)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    osg::ref_ptr<RecordingCluster> cluster = new RecordingCluster;
    engine().Cluster_SetHandler(cluster.get());
    int swaps = g_swaps->swaps;
    frame();
    frame();
    EXPECT_EQ(2, cluster->frames);
    EXPECT_EQ(2, cluster->updates);
    EXPECT_EQ(swaps + 2, g_swaps->swaps);
    engine().Quit();
    frame();
    EXPECT_EQ(swaps + 2, g_swaps->swaps);
    engine().Cluster_SetHandler(nullptr);
}

// Logs "exit", or "exit in the bracket" when it hears the event while the bracket is open.
class ExitWatch : public quv::EventHandler
{
public:
    ExitWatch(const quvtest::IntrudingYield& others, std::vector<std::string>& log) : _others(others), _log(log) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override { _log.push_back(_others.open > 0 ? "exit in the bracket" : "exit"); }

private:
    const quvtest::IntrudingYield& _others;
    std::vector<std::string>& _log;
};

// The loop's end lets script threads in only while the main thread waits for
// the window thread; the exit event, the registry and the running flag
// change with the bracket closed.
TEST(FrameLoop8, EndRenderLoopSendsExitAndClearsWindowMessages)
{
    SKIP_WITHOUT_DISPLAY();
    running();
    // As each bracket closes, whether the loop's end has changed anything
    // yet: script threads let in there would have met it half done.
    osg::ref_ptr<quvtest::IntrudingYield> bracket = new quvtest::IntrudingYield;
    std::vector<std::string> seen;
    bracket->atClose = [&] {
        const bool untouched = engine().IsRunning() && QuvWindowMessageRegistry::get().numMessages() == 1;
        seen.push_back(untouched ? "untouched" : "changed");
    };
    std::vector<std::string> log;
    osg::ref_ptr<ExitWatch> exit = new ExitWatch(*bracket, log);
    QuvEventManager::get().addHandler(EXIT_EVENT, exit.get(), 0);
    engine().Event_AddWindowMessage(exit.get(), 0x0100);
    EXPECT_EQ(1u, QuvWindowMessageRegistry::get().numMessages());
    osg::ref_ptr<QuvYieldImplementation> previous = QuvYieldManager::get().getYieldImplementation();
    QuvYieldManager::get().setYieldImplementation(bracket.get());

    engine().EndRenderLoop();
    QuvYieldManager::get().setYieldImplementation(previous.get());
    EXPECT_EQ((std::vector<std::string>{"exit"}), log);
    EXPECT_EQ(0u, QuvWindowMessageRegistry::get().numMessages());
    EXPECT_FALSE(engine().IsRunning());
    EXPECT_GE(bracket->brackets, 1) << "script threads get in while the window thread ends";
    EXPECT_EQ(std::vector<std::string>(seen.size(), "untouched"), seen);
    EXPECT_EQ(0, bracket->open);
    QuvEventManager::get().removeHandler(exit.get());
}

} // namespace
