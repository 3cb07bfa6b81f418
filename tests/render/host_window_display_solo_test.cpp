// The engine drawing into a window the host made, on an X server of the test
// program's own: the GL window fills the host's window as its child, follows
// its size, and runs without a window thread.

#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/QuvEventManager.h"
#include "platform/Thread.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/GL>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
using quvtest::surface;

class ClearsRed : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST(HostWindow, TheGLWindowFillsAndFollowsTheHostsWindow)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    Display* host = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, host);
    Window hostWindow = XCreateSimpleWindow(host, DefaultRootWindow(host), 50, 40, 640, 480, 0, 0, 0);
    XMapWindow(host, hostWindow);
    XSync(host, False);

    engine().Display_SetWindow(hostWindow);
    ASSERT_TRUE(engine().Init(0));
    const unsigned long child = surface().getWindow();
    EXPECT_NE(hostWindow, child);
    EXPECT_EQ(hostWindow, engine().Display_GetWindow());
    EXPECT_EQ(hostWindow, surface().getHostWindow());
    EXPECT_EQ(quv::platform::currentThreadId(), surface().getWindowThreadId());
    EXPECT_FALSE(surface().isWindowThreadRunning());
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(host, child, &root, &parent, &children, &count);
    if (children)
        XFree(children);
    EXPECT_EQ(hostWindow, parent);
    int width = 0, height = 0;
    surface().getWindowSize(width, height);
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);

    osg::ref_ptr<ClearsRed> red = new ClearsRed;
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, red.get(), 0);
    engine().BeginRenderLoop();
    quvtest::frame(engine());
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), quvtest::serverPixel(quv::x11::display(), child, 320, 240));

    XResizeWindow(host, hostWindow, 500, 400);
    XSync(host, False);
    EXPECT_TRUE(quvtest::framesUntil(engine(), [&] {
        surface().getWindowSize(width, height);
        return width == 500 && height == 400;
    }));

    engine().EndRenderLoop();
    EXPECT_FALSE(surface().isRealized());
    QuvEventManager::get().removeHandler(red.get());
    XDestroyWindow(host, hostWindow);
    XCloseDisplay(host);
}

} // namespace
