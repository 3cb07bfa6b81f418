#include "platform/x11/ErrorPrinter.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace quv {
namespace x11 {

std::string systemErrorText(Display* display, const SystemError& error)
{
    if (error.xErrorCode != 0)
    {
        if (!display)
            display = x11::display();
        if (!display)
            return "X error " + std::to_string(error.xErrorCode);
        char text[256] = {};
        XGetErrorText(display, error.xErrorCode, text, sizeof(text));
        return text;
    }
    if (error.errnoValue != 0)
        return std::strerror(error.errnoValue);
    return std::string();
}

void printError(const char* message, const std::string& text)
{
    if (text.empty())
        std::fprintf(stderr, "** ERROR: %s\n", message ? message : "");
    else
        std::fprintf(stderr, "** ERROR: %s (%s)\n", message ? message : "", text.c_str());
    std::fflush(stderr);
}

} // namespace x11
} // namespace quv
