// GoogleTest comes before Xlib, whose macros (None, Bool) break its headers.
#include <gtest/gtest.h>

#include "platform/x11/WindowProperties.h"
#include "platform/x11/X11Display.h"

#include <X11/Xlib.h>

namespace {

// windowExists answers at once for ids the server does not know, and leaves
// no error behind for a later trap to find.
TEST(WindowExists, KnowsTheServersWindowsOnly)
{
    quv::x11::Display* display = quv::x11::display();
    if (!display)
        GTEST_SKIP() << "no X display";
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0);
    XSync(display, False);
    EXPECT_TRUE(quv::x11::windowExists(display, window));
    EXPECT_TRUE(quv::x11::windowExists(display, DefaultRootWindow(display)));
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_FALSE(quv::x11::windowExists(display, window));
    EXPECT_FALSE(quv::x11::windowExists(display, 0));
    EXPECT_FALSE(quv::x11::windowExists(nullptr, DefaultRootWindow(display)));
    quv::x11::ErrorTrap later(display);
    XSync(display, False);
    EXPECT_FALSE(later.caught());
}

} // namespace
