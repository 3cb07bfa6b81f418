// The cursor over the engine's window and the pointer trap, on an X server of
// the test program's own: auto-hide read back from the cursor the server
// shows, the window thread doing the cursor work asked for on the main
// thread, and the pointer kept inside the window.

#include "core/Quv.h"
#include "platform/Thread.h"
#include "render/QuvViewer.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <atomic>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
Display* display() { return quv::x11::display(); }
using quvtest::surface;
using quvtest::waitFor;

// Notes the thread each of its messages arrives on, and lets the window handle them.
class ThreadProbe : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage& message) override
    {
        std::int64_t thread = quv::platform::currentThreadId();
        (message.message == 0x401 ? cursorThread : trapThread).store(thread);
    }
    void handleEvent(const quv::Event&) override {}
    std::atomic<std::int64_t> cursorThread{0};
    std::atomic<std::int64_t> trapThread{0};
};

class WindowCursor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        ASSERT_TRUE(engine().Init(0));
        engine().BeginRenderLoop();
        int event = 0, error = 0, major = 2, minor = 0;
        ASSERT_TRUE(XFixesQueryExtension(display(), &event, &error));
        XFixesQueryVersion(display(), &major, &minor);
        moveTo(100, 100);
    }

    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display(), 0, x, y, CurrentTime);
        XSync(display(), False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(display(), 1, down ? True : False, CurrentTime);
        XSync(display(), False);
    }

    // Whether every pixel of the cursor the server shows now is transparent.
    static bool cursorHidden()
    {
        XFixesCursorImage* image = XFixesGetCursorImage(display());
        if (!image)
            return false;
        bool hidden = true;
        for (int i = 0; i < image->width * image->height && hidden; ++i)
            hidden = (image->pixels[i] & 0xFF000000UL) == 0;
        XFree(image);
        return hidden;
    }

    // Where the server has the pointer (desktop pixels).
    static void pointer(int& x, int& y)
    {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display(), DefaultRootWindow(display()), &root, &child, &x, &y, &wx, &wy, &mask);
    }
};

TEST_F(WindowCursor, AutoHideHidesAfterTheDelayButNotWhileAButtonIsHeld)
{
    EXPECT_FALSE(cursorHidden());
    engine().Mouse_SetAutoHideDelay(0.2);
    engine().Mouse_SetVisible(2);
    EXPECT_TRUE(waitFor(cursorHidden));

    moveTo(120, 110);
    EXPECT_TRUE(waitFor([] { return !cursorHidden(); }));

    button(true);
    quv::platform::sleepSeconds(0.4); // twice the delay
    EXPECT_FALSE(cursorHidden());
    button(false);
    EXPECT_TRUE(waitFor(cursorHidden));
    EXPECT_EQ(2, surface().getCursorMode());
}

TEST_F(WindowCursor, CursorAndTrapWorkRunOnTheWindowThread)
{
    osg::ref_ptr<ThreadProbe> probe = new ThreadProbe;
    engine().Event_AddWindowMessage(probe.get(), 0x401);
    engine().Event_AddWindowMessage(probe.get(), 0x402);
    engine().Mouse_SetVisible(0);
    engine().Mouse_SetTrap(1);
    ASSERT_TRUE(waitFor([&] { return probe->cursorThread.load() != 0 && probe->trapThread.load() != 0; }));
    EXPECT_EQ(surface().getWindowThreadId(), probe->cursorThread.load());
    EXPECT_EQ(surface().getWindowThreadId(), probe->trapThread.load());
    EXPECT_NE(quv::platform::currentThreadId(), probe->cursorThread.load());
    EXPECT_TRUE(waitFor(cursorHidden));
    engine().Mouse_SetTrap(0);
    engine().Mouse_SetVisible(1);
    EXPECT_TRUE(waitFor([] { return !cursorHidden(); }));
    engine().Event_ClearWindowMessage(probe.get());
}

TEST_F(WindowCursor, TheTrapKeepsThePointerInTheWindow)
{
    engine().Mouse_SetTrap(1);
    int x = 0, y = 0;
    // The window thread confines the pointer when its message arrives, or,
    // when the pointer had left by then, as soon as it comes back.
    EXPECT_TRUE(waitFor([&] {
        moveTo(100, 100);
        moveTo(1270, 1010);
        pointer(x, y);
        return x < 800 && y < 600;
    }));
    EXPECT_TRUE(surface().getMouseTrap());

    engine().Mouse_SetTrap(0);
    EXPECT_TRUE(waitFor([&] {
        moveTo(1270, 1010);
        pointer(x, y);
        return x == 1270 && y == 1010;
    }));
}

TEST_F(WindowCursor, ATrapAskedForOutsideTheWindowWaitsForThePointer)
{
    moveTo(1000, 900);
    engine().Mouse_SetTrap(1);
    quv::platform::sleepSeconds(0.05);
    int x = 0, y = 0;
    moveTo(1270, 1010);
    pointer(x, y);
    EXPECT_EQ(1270, x); // not confined yet
    EXPECT_TRUE(waitFor([&] {
        moveTo(100, 100); // entering the client area applies it
        moveTo(1270, 1010);
        pointer(x, y);
        return x < 800 && y < 600;
    }));
    engine().Mouse_SetTrap(0);
}

} // namespace
