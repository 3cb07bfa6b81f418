#pragma once
// Messages that other programs on the same X server listen for: a message is
// named by an atom, and its broadcast is a ClientMessage sent to the root
// window, where every client that selected substructure events on the root
// (window managers, development tools) receives it.

#include "platform/x11/X11Display.h"

namespace quv {
namespace x11 {

// The atom of the message name on the connection, made when missing; 0 for a
// null connection or name.
unsigned long registerMessage(Display* display, const char* name);

// Sends a ClientMessage of the atom (format 32, l[0] and l[1] the two
// parameters, the rest 0) to the default screen's root with
// SubstructureNotify and SubstructureRedirect, and flushes. False for a null
// connection or atom 0.
bool broadcastMessage(Display* display, unsigned long message, long first, long second);

} // namespace x11
} // namespace quv
