#pragma once
// The one-line report of a failed window-system call on the standard error
// stream, with the system's own words for the cause.

#include "platform/x11/X11Display.h"

#include <string>

namespace quv {
namespace x11 {

// The cause of a failed call: an X error code (0: none) and an errno value
// (0: none). The X code wins when both are set.
struct SystemError
{
    int xErrorCode = 0;
    int errnoValue = 0;
};

// X's text for the error code (asked on the given connection, else on the
// shared one; "X error N" without any), else strerror's text for the errno
// value; empty when the record names no cause.
std::string systemErrorText(Display* display, const SystemError& error);

// Writes "** ERROR: <message> (<text>)" and a line end to the standard error
// stream, or "** ERROR: <message>" when the text is empty.
void printError(const char* message, const std::string& text);

} // namespace x11
} // namespace quv
