#include "platform/x11/WindowProperties.h"

#include "platform/x11/WindowActivation.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <vector>

namespace quv {
namespace x11 {

namespace {

bool usable(Display* display, win::HWND window) { return display && window != 0; }

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The atoms of a window's ATOM-list property.
std::vector<Atom> atomList(Display* display, win::HWND window, Atom property)
{
    std::vector<Atom> atoms;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_ATOM && format == 32)
    {
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        atoms.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return atoms;
}

// The Motif hints the window managers read: flags, functions, decorations,
// input mode, status (five longs).
struct MotifHints
{
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
const unsigned long kMotifFunctions = 1, kMotifDecorations = 2;
const unsigned long kFunctionAll = 1, kFunctionResize = 2, kFunctionMaximize = 16;
const unsigned long kDecorAll = 1, kDecorResizeHandle = 4, kDecorMaximize = 64;

} // namespace

void setWindowTitle(Display* display, win::HWND window, const std::string& utf8)
{
    if (!usable(display, window))
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8,
                    PropModeReplace, bytes, static_cast<int>(utf8.size()));
    XStoreName(display, window, utf8.c_str());
    XFlush(display);
}

void setWindowIcons(Display* display, win::HWND window, const std::vector<IconImage>& icons)
{
    if (!usable(display, window))
        return;
    // Format 32 properties travel as longs on the client side.
    std::vector<unsigned long> values;
    for (const IconImage& icon : icons)
    {
        if (icon.width <= 0 || icon.height <= 0 ||
            icon.argb.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height))
            continue;
        values.push_back(static_cast<unsigned long>(icon.width));
        values.push_back(static_cast<unsigned long>(icon.height));
        values.insert(values.end(), icon.argb.begin(), icon.argb.end());
    }
    XChangeProperty(display, window, atom(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XFlush(display);
}

void setWindowClass(Display* display, win::HWND window, const char* instanceName, const char* className)
{
    if (!usable(display, window))
        return;
    XClassHint hint;
    hint.res_name = const_cast<char*>(instanceName);
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(display, window, &hint);
}

void setDeleteProtocol(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return;
    Atom deleteWindow = atom(display, "WM_DELETE_WINDOW");
    XSetWMProtocols(display, window, &deleteWindow, 1);
}

bool requestClose(Display* display, win::HWND window)
{
    if (!windowExists(display, window))
        return false;
    ErrorTrap trap(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, "WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // No event mask: the message goes to the client that made the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    return !trap.caught();
}

void setBorderHints(Display* display, win::HWND window, int borderMode, int width, int height)
{
    if (!usable(display, window))
        return;
    MotifHints hints{};
    hints.flags = kMotifFunctions | kMotifDecorations;
    hints.functions = kFunctionAll;
    hints.decorations = borderMode == 0 ? 0 : kDecorAll;
    if (borderMode == 2)
    {
        // With "all" set, the listed bits are the ones taken away.
        hints.functions = kFunctionAll | kFunctionResize | kFunctionMaximize;
        hints.decorations = kDecorAll | kDecorResizeHandle | kDecorMaximize;
    }
    Atom motif = atom(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints),
                    5);
    XSizeHints* size = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(display, window, size, &supplied);
    size->flags &= ~(PMinSize | PMaxSize);
    if (borderMode == 2)
    {
        size->flags |= PMinSize | PMaxSize;
        size->min_width = size->max_width = std::max(1, width);
        size->min_height = size->max_height = std::max(1, height);
    }
    XSetWMNormalHints(display, window, size);
    XFree(size);
    XFlush(display);
}

void setPositionHints(Display* display, win::HWND window, int x, int y, int width, int height)
{
    if (!usable(display, window))
        return;
    XSizeHints* size = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(display, window, size, &supplied);
    size->flags |= PPosition | USPosition | PSize | USSize;
    size->x = x;
    size->y = y;
    size->width = std::max(1, width);
    size->height = std::max(1, height);
    XSetWMNormalHints(display, window, size);
    XFree(size);
}

void setNetWMState(Display* display, win::HWND window, const char* state, bool on)
{
    if (!usable(display, window))
        return;
    Atom netState = atom(display, "_NET_WM_STATE");
    Atom value = atom(display, state);
    if (isMapped(display, window) && windowManagerRuns(display))
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = netState;
        event.xclient.format = 32;
        event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        event.xclient.data.l[1] = static_cast<long>(value);
        event.xclient.data.l[3] = 1; // source: an application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display);
        return;
    }
    std::vector<Atom> atoms = atomList(display, window, netState);
    atoms.erase(std::remove(atoms.begin(), atoms.end(), value), atoms.end());
    if (on)
        atoms.push_back(value);
    XChangeProperty(display, window, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    XFlush(display);
}

bool hasNetWMState(Display* display, win::HWND window, const char* state)
{
    if (!usable(display, window))
        return false;
    std::vector<Atom> atoms = atomList(display, window, atom(display, "_NET_WM_STATE"));
    return std::find(atoms.begin(), atoms.end(), atom(display, state)) != atoms.end();
}

void setOverrideRedirect(Display* display, win::HWND window, bool on)
{
    if (!usable(display, window))
        return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = on ? True : False;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
}

bool isMapped(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

bool windowExists(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return false;
    ErrorTrap trap(display);
    XWindowAttributes attributes{};
    const bool answered = XGetWindowAttributes(display, window, &attributes) != 0;
    return answered && !trap.caught();
}

void showWindow(Display* display, win::HWND window, bool show)
{
    if (!usable(display, window))
        return;
    if (show)
        XMapRaised(display, window);
    else
        XUnmapWindow(display, window);
    XFlush(display);
}

void moveWindow(Display* display, win::HWND window, int x, int y)
{
    if (!usable(display, window))
        return;
    XMoveWindow(display, window, x, y);
    XFlush(display);
}

void resizeWindow(Display* display, win::HWND window, int width, int height)
{
    if (!usable(display, window))
        return;
    XResizeWindow(display, window, static_cast<unsigned>(std::max(1, width)), static_cast<unsigned>(std::max(1, height)));
    XFlush(display);
}

void moveResizeWindow(Display* display, win::HWND window, const Rect& rect)
{
    if (!usable(display, window))
        return;
    XMoveResizeWindow(display, window, rect.x, rect.y, static_cast<unsigned>(std::max(1, rect.width)),
                      static_cast<unsigned>(std::max(1, rect.height)));
    XFlush(display);
}

void raiseWindow(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return;
    XRaiseWindow(display, window);
    XFlush(display);
}

void setFocus(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

Rect frameExtents(Display* display, win::HWND window)
{
    Rect extents;
    if (!usable(display, window))
        return extents;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom(display, "_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4)
    {
        const long* values = reinterpret_cast<const long*>(data);
        // left, right, top, bottom: kept as x = left, y = top, width = right, height = bottom.
        extents.x = static_cast<int>(values[0]);
        extents.width = static_cast<int>(values[1]);
        extents.y = static_cast<int>(values[2]);
        extents.height = static_cast<int>(values[3]);
    }
    if (data)
        XFree(data);
    return extents;
}

bool windowGeometry(Display* display, win::HWND window, bool child, Rect& rect)
{
    if (!usable(display, window))
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    rect.width = static_cast<int>(width);
    rect.height = static_cast<int>(height);
    if (child)
    {
        rect.x = x;
        rect.y = y;
        return true;
    }
    ::Window unused = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &unused);
    Rect frame = frameExtents(display, window);
    rect.x = rootX - frame.x;
    rect.y = rootY - frame.y;
    return true;
}

Rect rootRect(Display* display)
{
    Rect rect;
    if (!display)
        return rect;
    int screen = DefaultScreen(display);
    rect.width = DisplayWidth(display, screen);
    rect.height = DisplayHeight(display, screen);
    return rect;
}

bool queryPointer(Display* display, win::HWND window, PointerState& state)
{
    state = PointerState();
    if (!display)
        return false;
    ::Window target = window ? static_cast<::Window>(window) : DefaultRootWindow(display);
    ::Window root = 0, child = 0;
    state.sameScreen =
        XQueryPointer(display, target, &root, &child, &state.rootX, &state.rootY, &state.x, &state.y, &state.mask);
    if (!state.sameScreen || !window)
        return state.sameScreen;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, target, &attributes))
        state.inside = child == 0 && state.x >= 0 && state.y >= 0 && state.x < attributes.width &&
                       state.y < attributes.height && attributes.map_state == IsViewable;
    return true;
}

win::HWND parentWindow(Display* display, win::HWND window)
{
    if (!usable(display, window))
        return 0;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent == root ? 0 : parent;
}

bool suspendScreenSaver(Display* display, bool suspend)
{
    if (!display)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
        !XScreenSaverQueryVersion(display, &major, &minor) || (major < 1 || (major == 1 && minor < 1)))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
    return true;
}

void flush(Display* display)
{
    if (display)
        XFlush(display);
}

void sync(Display* display)
{
    if (display)
        XSync(display, False);
}

} // namespace x11
} // namespace quv
