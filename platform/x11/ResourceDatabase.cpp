#include "platform/x11/ResourceDatabase.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace quv {
namespace x11 {

namespace {

std::string rootResources(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
    std::string text;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 20, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string resourceValue(Display* display, const std::string& name)
{
    if (!display)
        return std::string();
    std::istringstream lines(rootResources(display));
    std::string line;
    while (std::getline(lines, line))
    {
        const auto colon = line.find(':');
        if (colon != std::string::npos && trimmed(line.substr(0, colon)) == name)
            return trimmed(line.substr(colon + 1));
    }
    return std::string();
}

int xftDpi(Display* display)
{
    const std::string value = resourceValue(display, "Xft.dpi");
    if (value.empty())
        return 0;
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || !(dpi > 0.0) || dpi > 10000.0)
        return 0;
    return static_cast<int>(std::lround(dpi));
}

} // namespace x11
} // namespace quv
