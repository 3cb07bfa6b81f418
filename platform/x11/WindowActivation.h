#pragma once
// Bringing an X window to the front.

#include "platform/x11/X11Display.h"

namespace quv {
namespace x11 {

// Maps the window (which also restores it from iconic state) and raises it;
// when a window manager runs, also asks it to activate the window
// (_NET_ACTIVE_WINDOW), since a window manager may ignore a plain raise.
// Returns true when the requests were sent, false for a null connection or
// window 0. Errors, such as a window that does not exist, arrive later through
// the connection's error handler.
bool activateWindow(Display* display, unsigned long window);

// True when an EWMH window manager runs on the connection's default screen:
// the root's _NET_SUPPORTING_WM_CHECK names a window that names itself.
bool windowManagerRuns(Display* display);

} // namespace x11
} // namespace quv
