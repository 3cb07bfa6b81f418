// GoogleTest comes before Xlib, whose macros (None, Bool) break its headers.
#include <gtest/gtest.h>

#include "core/Win32Helpers.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace {

// A second connection that watches the root window the way a window manager
// would (without redirecting anything), and a client window made on the
// engine's shared connection.
class WindowActivation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _shared = quv::x11::display();
        if (!_shared)
            GTEST_SKIP() << "no X display";
        _observer = XOpenDisplay(nullptr);
        ASSERT_NE(_observer, nullptr);
        _root = DefaultRootWindow(_observer);
        XSelectInput(_observer, _root, SubstructureNotifyMask);
        _window = XCreateSimpleWindow(_shared, DefaultRootWindow(_shared), 0, 0, 40, 30, 0, 0, 0);
        XSync(_shared, False);
        _check = XInternAtom(_observer, "_NET_SUPPORTING_WM_CHECK", False);
        _activeAtom = XInternAtom(_observer, "_NET_ACTIVE_WINDOW", False);
    }
    void TearDown() override
    {
        if (!_observer)
            return;
        if (_wmWindow)
        {
            XDeleteProperty(_observer, _root, _check);
            XDestroyWindow(_observer, _wmWindow);
        }
        XCloseDisplay(_observer);
        XDestroyWindow(_shared, _window);
        XSync(_shared, False);
    }

    // Pretends a window manager runs: its check window names itself.
    void announceWindowManager(bool checkWindowNamesItself)
    {
        if (_wmWindow)
            XDestroyWindow(_observer, _wmWindow);
        _wmWindow = XCreateSimpleWindow(_observer, _root, 0, 0, 1, 1, 0, 0, 0);
        XChangeProperty(_observer, _root, _check, XA_WINDOW, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(&_wmWindow), 1);
        if (checkWindowNamesItself)
            XChangeProperty(_observer, _wmWindow, _check, XA_WINDOW, 32, PropModeReplace,
                reinterpret_cast<unsigned char*>(&_wmWindow), 1);
        XSync(_observer, False);
    }

    // Every event the observer has received once the server handled all of
    // both connections' requests.
    std::vector<XEvent> observedEvents()
    {
        XSync(_shared, False);
        XSync(_observer, False);
        std::vector<XEvent> events;
        while (XPending(_observer) > 0)
        {
            XEvent event;
            XNextEvent(_observer, &event);
            events.push_back(event);
        }
        return events;
    }

    bool mapped(const std::vector<XEvent>& events) const
    {
        for (const XEvent& event : events)
            if (event.type == MapNotify && event.xmap.window == _window)
                return true;
        return false;
    }
    int activationRequests(const std::vector<XEvent>& events) const
    {
        int count = 0;
        for (const XEvent& event : events)
            if (event.type == ClientMessage && event.xclient.message_type == _activeAtom &&
                event.xclient.window == _window && event.xclient.data.l[0] == 1)
                ++count;
        return count;
    }

    Display* _shared = nullptr;
    Display* _observer = nullptr;
    Window _root = 0;
    Window _window = 0;
    Window _wmWindow = 0;
    Atom _check = None;
    Atom _activeAtom = None;
};

} // namespace

// One test for the three states of the root's window-manager property: test
// programs run side by side, and separate tests would change the property
// under one another.
TEST_F(WindowActivation, WindowManagerIsAskedOnlyWhenOneRuns)
{
    {
        SCOPED_TRACE("no window manager");
        EXPECT_FALSE(quv::x11::windowManagerRuns(_shared));
        ASSERT_TRUE(quv::activateWindow(_window));
        std::vector<XEvent> events = observedEvents();
        EXPECT_TRUE(mapped(events));
        EXPECT_EQ(activationRequests(events), 0);
        XWindowAttributes attributes;
        ASSERT_NE(XGetWindowAttributes(_shared, _window, &attributes), 0);
        EXPECT_EQ(attributes.map_state, IsViewable);
    }
    {
        SCOPED_TRACE("a window manager that died");
        announceWindowManager(false);
        EXPECT_FALSE(quv::x11::windowManagerRuns(_shared));
        ASSERT_TRUE(quv::activateWindow(_window));
        EXPECT_EQ(activationRequests(observedEvents()), 0);
    }
    {
        SCOPED_TRACE("a running window manager");
        XUnmapWindow(_shared, _window);
        announceWindowManager(true);
        EXPECT_TRUE(quv::x11::windowManagerRuns(_shared));
        ASSERT_TRUE(quv::activateWindow(_window));
        std::vector<XEvent> events = observedEvents();
        EXPECT_TRUE(mapped(events));
        EXPECT_EQ(activationRequests(events), 1);
    }
}
