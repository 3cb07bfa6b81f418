#include "platform/x11/WindowActivation.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quv {
namespace x11 {

namespace {

// The window named by a WINDOW property of another window; 0 without one.
::Window windowProperty(::Display* display, ::Window owner, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format,
            &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return named;
}

} // namespace

bool windowManagerRuns(Display* display)
{
    if (!display)
        return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ::Window root = DefaultRootWindow(display);
    ::Window child = windowProperty(display, root, check);
    // A window manager that died leaves the root's property behind; its check
    // window then no longer names itself.
    return child != 0 && windowProperty(display, child, check) == child;
}

bool activateWindow(Display* display, unsigned long window)
{
    if (!display || window == 0)
        return false;
    XMapRaised(display, window);
    if (windowManagerRuns(display))
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // source: an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False,
            SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(display);
    return true;
}

} // namespace x11
} // namespace quv
