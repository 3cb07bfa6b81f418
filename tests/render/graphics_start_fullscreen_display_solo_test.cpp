// Quv::Init with "quv.fullscreen" on an X server of the test program's own
// (no window manager): the window covers the monitor, and leaves fullscreen
// for the requested rectangle.

#include "core/Quv.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install("quv.fullscreen = 1\n"
                                                                       "quv.window.x = 30\n"
                                                                       "quv.window.y = 20\n"
                                                                       "quv.window.width = 320\n"
                                                                       "quv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
using quvtest::surface;

// The window's size and position on the server.
quv::x11::Rect serverGeometry(unsigned long window)
{
    Display* display = quv::x11::display();
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return quv::x11::Rect{attributes.x, attributes.y, attributes.width, attributes.height};
}

bool sameRect(const quv::x11::Rect& a, const quv::x11::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(GraphicsStartFullscreen, CoversTheMonitorAndLeavesForTheRequestedRectangle)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    EXPECT_EQ(0x20u, engine().GetInitMode());
    EXPECT_TRUE(surface().isFullscreen());
    const unsigned long window = surface().getWindow();
    EXPECT_TRUE(sameRect(quv::x11::Rect{0, 0, 1280, 1024}, serverGeometry(window)));
    int x = 0, y = 0, width = 0, height = 0;
    surface().getFullscreenRectangle(x, y, width, height);
    EXPECT_EQ((std::vector<int>{0, 0, 1280, 1024}), (std::vector<int>{x, y, width, height}));

    engine().Display_SetFullscreenMonitor(5); // no such monitor: nothing changes
    EXPECT_EQ(0, engine().Option_GetInt("quv.fullscreen.monitor", -1));

    engine().Display_SetFullscreen(0);
    EXPECT_FALSE(surface().isFullscreen());
    EXPECT_TRUE(quvtest::waitFor([&] { return sameRect(quv::x11::Rect{30, 20, 320, 240}, serverGeometry(window)); }));
    EXPECT_TRUE(quvtest::waitFor([&] {
        surface().getWindowSize(width, height);
        return width == 320 && height == 240;
    }));

    engine().Display_SetFullscreen(-1);
    EXPECT_TRUE(surface().isFullscreen());
    EXPECT_TRUE(quvtest::waitFor([&] { return sameRect(quv::x11::Rect{0, 0, 1280, 1024}, serverGeometry(window)); }));
}

} // namespace
