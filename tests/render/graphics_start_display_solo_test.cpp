// Quv::Init on an X server of the test program's own: the window made by the
// window thread, the context current on the main thread, the published
// options, frames swapped through the hook chain, checked on the pixels the
// server shows, and other script threads let in only while the window is made. Under CTest every test runs in a process of its own, so
// each starts the window itself.

#include "core/EventIds.h"
#include "core/GLXHelpers.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/plugins/QuvHook.h"
#include "events/plugins/QuvHookManager.h"
#include "platform/Thread.h"
#include "render/QuvViewer.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/IntrudingYield.h"

#include <osg/GL>

#include <GL/glx.h>
#include <X11/Xatom.h>

#include <sched.h>

#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvEngineState& state() { return QuvEngineState::get(); }
Display* display() { return quv::x11::display(); }

using quvtest::frame;
using quvtest::serverPixel;
using quvtest::surface;

// Clears the back buffer to a colour when it hears the event.
class Clearer : public quv::EventHandler
{
public:
    Clearer(float r, float g, float b) : _r(r), _g(g), _b(b) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override { clear(_r, _g, _b); }
    static void clear(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    float _r, _g, _b;
};

// A hook that records its name, clears when it has a colour, and passes on.
class NamedHook : public quv::Hook
{
public:
    NamedHook(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    void execute(quv::HookAction* action, void* data) override
    {
        _trace.push_back(_name);
        if (_green)
            Clearer::clear(0.0f, 1.0f, 0.0f);
        if (getNext())
            getNext()->execute(action, data);
        else
            action->execute(data);
    }
    NamedHook* clearingGreen()
    {
        _green = true;
        return this;
    }

private:
    std::vector<std::string>& _trace;
    std::string _name;
    bool _green = false;
};

// The swap action with a count, wrapped around the engine's own.
class CountingSwap : public quv::HookAction
{
public:
    CountingSwap(quv::HookAction* inner, std::vector<std::string>& trace) : _inner(inner), _trace(trace) {}
    int getType() const override { return 1; }
    void execute(void* data) override
    {
        _trace.push_back("swap");
        _inner->execute(data);
    }

private:
    osg::ref_ptr<quv::HookAction> _inner;
    std::vector<std::string>& _trace;
};

class GraphicsStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        // One recorder for the process: the tests share one Init when they run together.
        if (inits()->entries.empty() && !engine().IsInitialized())
            QuvEventManager::get().addHandler(INIT_EVENT, inits(), 0);
        ASSERT_TRUE(engine().Init(0));
    }

    static quvtest::EventLog* inits()
    {
        static osg::ref_ptr<quvtest::EventLog> log = new quvtest::EventLog;
        return log.get();
    }

    // Starts the render loop and gives the server's view of the window's centre after one frame.
    std::array<int, 3> centreAfterFrame()
    {
        engine().BeginRenderLoop();
        frame(engine());
        quv::x11::flush(display());
        return serverPixel(display(), surface().getWindow(), 400, 300);
    }
};

// Other script threads run while the window thread makes the window, but
// not while the engine sets up the graphics around it: the init event's
// handlers, the last step, see them held out.
TEST(GraphicsStartUnlocked, OtherScriptThreadsRunOnlyWhileTheWindowIsMade)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    std::vector<int> openAtInit;
    class InitWatch : public quv::EventHandler
    {
    public:
        InitWatch(const quvtest::IntrudingYield& others, std::vector<int>& seen) : _others(others), _seen(seen) {}
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event&) override { _seen.push_back(_others.open); }

    private:
        const quvtest::IntrudingYield& _others;
        std::vector<int>& _seen;
    };
    osg::ref_ptr<InitWatch> watch = new InitWatch(*others, openAtInit);
    QuvEventManager::get().addHandler(INIT_EVENT, watch.get(), 0);
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        ASSERT_TRUE(engine().Init(0));
    }
    QuvEventManager::get().removeHandler(watch.get());
    EXPECT_EQ(1, others->brackets) << "the wait for the window thread";
    EXPECT_EQ(std::vector<int>{0}, openAtInit);
}

// A process confined to some processors stays on them: the window thread
// (and the GL driver's threads it starts with the context) may run only where
// the thread that made the window may.
TEST(GraphicsStartConfined, TheWindowThreadKeepsTheProcessorsOfItsStarter)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    if (engine().IsInitialized())
        GTEST_SKIP() << "an earlier test of this process made the window";
    const std::vector<unsigned> allowed = quv::platform::currentThreadProcessors();
    if (allowed.size() < 2)
        GTEST_SKIP() << "this process may run on one processor only";
    cpu_set_t all;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof all, &all));
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(allowed.back(), &one);
    ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
    const bool made = engine().Init(0);
    sched_setaffinity(0, sizeof all, &all);
    ASSERT_TRUE(made);

    cpu_set_t windowThread;
    ASSERT_EQ(0, sched_getaffinity(static_cast<pid_t>(surface().getWindowThreadId()), sizeof windowThread,
                                   &windowThread));
    EXPECT_EQ(1, CPU_COUNT(&windowThread));
    EXPECT_TRUE(CPU_ISSET(allowed.back(), &windowThread));
}

TEST_F(GraphicsStart, MakesTheNamedWindowOnItsOwnThread)
{
    const unsigned long window = quvtest::findWindowByClass(display(), "QuvaneWindowClass");
    ASSERT_NE(0u, window);
    EXPECT_EQ(window, surface().getWindow());
    EXPECT_EQ(window, engine().Display_GetWindow());
    EXPECT_EQ(window, engine().GetGlobalData().getValueOr<unsigned long>("window_handle", 0));

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* name = nullptr;
    XGetWindowProperty(display(), window, XInternAtom(display(), "_NET_WM_NAME", False), 0, 64, False,
                       XInternAtom(display(), "UTF8_STRING", False), &type, &format, &count, &after, &name);
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("winquv", std::string(reinterpret_cast<char*>(name), count));
    XFree(name);

    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    ASSERT_TRUE(XGetGeometry(display(), window, &root, &x, &y, &width, &height, &border, &depth));
    EXPECT_EQ(800u, width);
    EXPECT_EQ(600u, height);

    EXPECT_TRUE(state().defaultKeyHandler.valid()); // bit 0x1000 was not given
    EXPECT_GE(engine().Event_GetRegistered(KEYDOWN_EVENT), 1u);

    EXPECT_NE(0, surface().getWindowThreadId());
    EXPECT_NE(quv::platform::currentThreadId(), surface().getWindowThreadId());
    EXPECT_EQ(surface().getRenderingContext(), glXGetCurrentContext());
}

TEST_F(GraphicsStart, PublishesTheContextsFacts)
{
    EXPECT_NE(std::string::npos, engine().Option_Get("gl.renderer", "").find("llvmpipe"));
    int configId = 0;
    ASSERT_EQ(Success, glXQueryContext(display(), surface().getRenderingContext(), GLX_FBCONFIG_ID, &configId));
    EXPECT_EQ(configId, engine().Option_GetInt("gl.pixelFormatIndex", -1));
    EXPECT_GE(engine().Option_GetInt("gl.depthBits", 0), 24);
    EXPECT_GT(engine().Option_GetInt("gl.max_texture_size", 0), 0);
    EXPECT_NE(std::string::npos, engine().Option_Get("gl.extensions", "").find("GLX_ARB_create_context"));
    EXPECT_EQ(1, engine().Option_GetInt("quv.monitor.count", 0));
    EXPECT_EQ("0 0 1280 1024", engine().Option_Get("quv.monitor_0.rectangle", ""));
    EXPECT_EQ(1280, engine().Option_GetInt("quv.monitor.width", 0));
}

TEST_F(GraphicsStart, ASecondInitChangesNothing)
{
    const unsigned long window = surface().getWindow();
    EXPECT_TRUE(engine().Init(0x20));
    EXPECT_EQ(0u, engine().GetInitMode());
    EXPECT_EQ(window, surface().getWindow());
    EXPECT_FALSE(surface().isFullscreen());
    EXPECT_EQ((std::vector<int>{INIT_EVENT}), inits()->ids());
}

TEST_F(GraphicsStart, APreSwapHandlerDrawsWhatTheServerShows)
{
    osg::ref_ptr<Clearer> red = new Clearer(1.0f, 0.0f, 0.0f);
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, red.get(), 0);
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), centreAfterFrame());
    QuvEventManager::get().removeHandler(red.get());
}

TEST_F(GraphicsStart, AHookTakesPartInTheSwap)
{
    osg::ref_ptr<Clearer> red = new Clearer(1.0f, 0.0f, 0.0f);
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, red.get(), 0);
    std::vector<std::string> trace;
    osg::ref_ptr<NamedHook> green = (new NamedHook(trace, "green"))->clearingGreen();
    engine().Hook_Add(1, green.get());
    EXPECT_EQ((std::array<int, 3>{0, 255, 0}), centreAfterFrame());
    EXPECT_EQ((std::vector<std::string>{"green"}), trace);
    QuvEventManager::get().removeHandler(red.get());
}

TEST_F(GraphicsStart, HooksRunInChainOrderWithOneSwapPerFrame)
{
    std::vector<std::string> trace;
    QuvHookManager& hooks = *state().hookManager;
    hooks.setAction(1, new CountingSwap(hooks.getAction(1), trace));
    osg::ref_ptr<NamedHook> a = new NamedHook(trace, "A"), b = new NamedHook(trace, "B"), c = new NamedHook(trace, "C");
    for (NamedHook* hook : {a.get(), b.get(), c.get()})
        engine().Hook_Add(1, hook);
    engine().BeginRenderLoop();
    frame(engine());
    frame(engine());
    EXPECT_EQ((std::vector<std::string>{"A", "C", "B", "swap", "A", "C", "B", "swap"}), trace);

    trace.clear();
    engine().Hook_Remove(1, a.get());
    engine().Hook_Add(1, b.get()); // already in the chain: refused, the frame still ends
    engine().Hook_Add(2, a.get()); // no such kind
    frame(engine());
    EXPECT_EQ((std::vector<std::string>{"C", "B", "swap"}), trace);
}

TEST_F(GraphicsStart, TheServersDeleteRequestEndsTheLoop)
{
    engine().BeginRenderLoop();
    const unsigned long window = surface().getWindow();
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, other);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(other, window, False, NoEventMask, &event);
    XSync(other, False);
    XCloseDisplay(other);

    EXPECT_TRUE(quvtest::waitFor([] { return engine().Done(); }));
    EXPECT_FALSE(surface().isRealized());
    EXPECT_EQ(nullptr, Producer::RenderSurface::findSurface(window)); // the id may be reused
    engine().EndRenderLoop();
    EXPECT_FALSE(surface().isWindowThreadRunning());
    EXPECT_FALSE(engine().IsRunning());
    EXPECT_TRUE(surface().getInputHandler()->isClosed());
}

} // namespace
