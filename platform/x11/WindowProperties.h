#pragma once
// Requests about one top-level or child window, on any connection: its
// title, class and close protocol, its frame (Motif hints), the window
// manager's states (above, fullscreen), placement, the pointer over it, and
// the screen-saver switch of the connection. X ids are server-wide, so a
// window made on one connection may be changed through another.
//
// Every call is a no-op (false, zeros) for a null connection or window 0.
// Requests are flushed, not synchronised: errors arrive later through the
// process's error record.

#include "platform/win/WinTypes.h"
#include "platform/x11/X11Display.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quv {
namespace x11 {

// A rectangle in pixels.
struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The pointer as XQueryPointer reports it relative to a window.
struct PointerState
{
    bool sameScreen = false;   // the pointer is on the window's screen
    bool inside = false;       // it is over the window itself (not outside, not over a child)
    int rootX = 0, rootY = 0;  // desktop position
    int x = 0, y = 0;          // position relative to the window's origin
    unsigned mask = 0;         // Xlib's modifier and button mask
};

// Sets _NET_WM_NAME (UTF-8) and WM_NAME.
void setWindowTitle(Display* display, win::HWND window, const std::string& utf8);
// One image of a window's icon: width x height pixels as 0xAARRGGBB, rows
// from the top.
struct IconImage
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
// Sets _NET_WM_ICON to the images, in order (a window manager picks the size
// it shows); images whose pixel count does not match their size are left out.
void setWindowIcons(Display* display, win::HWND window, const std::vector<IconImage>& icons);
// Sets WM_CLASS (instance and class name).
void setWindowClass(Display* display, win::HWND window, const char* instanceName, const char* className);
// Asks the window manager to send WM_DELETE_WINDOW instead of killing the client.
void setDeleteProtocol(Display* display, win::HWND window);
// Asks the program that owns the window to close it, as a window manager
// does: a WM_PROTOCOLS client message with WM_DELETE_WINDOW sent to the
// window itself. The window is checked at the call and the message sent
// under an error trap, so an id that names no window (or one already gone)
// changes nothing; false then.
bool requestClose(Display* display, win::HWND window);
// The frame: 0 none, 1 resizable, 2 fixed (the size hints pin the size at
// width x height). _MOTIF_WM_HINTS and WM_NORMAL_HINTS.
void setBorderHints(Display* display, win::HWND window, int borderMode, int width, int height);
// Asks for a requested position and size (program-specified, so that a
// window manager keeps them).
void setPositionHints(Display* display, win::HWND window, int x, int y, int width, int height);
// Adds or removes a _NET_WM_STATE atom ("_NET_WM_STATE_ABOVE", ...): on a
// mapped window under a window manager through a client message to the root,
// else in the window's own property, which a manager reads when it maps it.
void setNetWMState(Display* display, win::HWND window, const char* state, bool on);
// Whether the window's _NET_WM_STATE holds the atom.
bool hasNetWMState(Display* display, win::HWND window, const char* state);
// Sets or clears override-redirect (a window the window manager leaves alone).
void setOverrideRedirect(Display* display, win::HWND window, bool on);
// Whether the window is mapped (viewable or not).
bool isMapped(Display* display, win::HWND window);
// Whether the server knows the window (XGetWindowAttributes under an error
// trap, so an unknown id is answered here, not reported later).
bool windowExists(Display* display, win::HWND window);
// Maps (and raises) or unmaps the window.
void showWindow(Display* display, win::HWND window, bool show);
// Moves, resizes or both; sizes below 1 become 1.
void moveWindow(Display* display, win::HWND window, int x, int y);
void resizeWindow(Display* display, win::HWND window, int width, int height);
void moveResizeWindow(Display* display, win::HWND window, const Rect& rect);
// Raises the window above its siblings.
void raiseWindow(Display* display, win::HWND window);
// Gives the window the keyboard focus (reverting to the parent).
void setFocus(Display* display, win::HWND window);
// The frame a window manager added (_NET_FRAME_EXTENTS); zeros without one.
Rect frameExtents(Display* display, win::HWND window);
// The client area: its size, and the desktop position of the outer frame's
// top-left corner (the client origin minus the frame), or for a child window
// its position in its parent. False when the window does not exist.
bool windowGeometry(Display* display, win::HWND window, bool child, Rect& rect);
// The root window's size on the default screen: the virtual screen.
Rect rootRect(Display* display);
// The pointer relative to the window (the root window for window 0).
bool queryPointer(Display* display, win::HWND window, PointerState& state);
// The parent of a window; 0 for the root or an unknown window.
win::HWND parentWindow(Display* display, win::HWND window);
// Suspends (true) or resumes the screen saver for as long as the connection
// lives; false when the server has no screen-saver extension.
bool suspendScreenSaver(Display* display, bool suspend);
// Flushes the connection's requests.
void flush(Display* display);
// Flushes and waits until the server has handled every request sent so far,
// so that another connection may use what they made.
void sync(Display* display);

} // namespace x11
} // namespace quv
