#pragma once
// Values of the X resource database as the desktop publishes it (the root
// window's RESOURCE_MANAGER property, read afresh at each call).

#include "platform/x11/X11Display.h"

#include <string>

namespace quv {
namespace x11 {

// The value of the resource named exactly `name` ("Xft.dpi"), without the
// blanks around it; empty when there is no connection, no database or no
// such line.
std::string resourceValue(Display* display, const std::string& name);

// Xft.dpi as a whole number of dots per inch; 0 when unset or not a positive number.
int xftDpi(Display* display);

} // namespace x11
} // namespace quv
