#include "tests/support/XClient.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quvtest {

namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Window searchBelow(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name)
    {
        bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count))
    {
        for (unsigned i = 0; !found && i < count; ++i)
            found = searchBelow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// One colour channel of a pixel, scaled to 0..255 whatever the mask.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

bool nearColour(const RGB& actual, const RGB& expected, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return false;
    return true;
}

XClient::XClient() : _display(XOpenDisplay(nullptr))
{
    if (_display)
        XSetErrorHandler(&ignoreErrors);
}

XClient::~XClient()
{
    if (_display)
        XCloseDisplay(_display);
}

unsigned long XClient::findWindow(const std::string& title)
{
    return _display ? searchBelow(_display, DefaultRootWindow(_display), title) : 0;
}

bool XClient::isMapped(unsigned long window)
{
    XWindowAttributes attributes;
    return _display && window && XGetWindowAttributes(_display, window, &attributes) &&
           attributes.map_state != IsUnmapped;
}

WindowImage XClient::capture(unsigned long window)
{
    WindowImage result;
    XWindowAttributes attributes;
    if (!_display || !window || !XGetWindowAttributes(_display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return result;
    XImage* image = XGetImage(_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return result;
    result.width = attributes.width;
    result.height = attributes.height;
    result.pixels.reserve(static_cast<std::size_t>(result.width * result.height));
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            unsigned long pixel = XGetPixel(image, x, y);
            result.pixels.push_back(
                RGB{channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    return result;
}

bool XClient::movePointer(unsigned long window, int x, int y)
{
    if (!_display || !window)
        return false;
    Window child = 0;
    int rootX = 0, rootY = 0;
    if (!XTranslateCoordinates(_display, window, DefaultRootWindow(_display), x, y, &rootX, &rootY, &child))
        return false;
    XTestFakeMotionEvent(_display, DefaultScreen(_display), rootX, rootY, CurrentTime);
    XSync(_display, False);
    return true;
}

bool XClient::focus(unsigned long window)
{
    if (!_display || !window)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(_display, window, &attributes))
        return false;
    XSetInputFocus(_display, window, RevertToParent, CurrentTime);
    XSync(_display, False);
    return true;
}

KeyCode XClient::keyOf(const std::string& keysymName)
{
    if (!_display)
        return 0;
    KeySym symbol = XStringToKeysym(keysymName.c_str());
    if (symbol == NoSymbol)
        return 0;
    KeyCode code = XKeysymToKeycode(_display, symbol);
    return code != 0 ? code : mapSpareKey(symbol);
}

bool XClient::typeKey(const std::string& keysymName)
{
    return pressKey(keysymName, true) && pressKey(keysymName, false);
}

bool XClient::pressKey(const std::string& keysymName, bool down)
{
    const KeyCode code = keyOf(keysymName);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(_display, code, down ? True : False, CurrentTime);
    XSync(_display, False);
    return true;
}

unsigned long XClient::createWindow(const std::string& title)
{
    if (!_display)
        return 0;
    const Window window =
        XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, 32, 32, 0, 0, 0);
    XStoreName(_display, window, title.c_str());
    Atom deleteWindow = XInternAtom(_display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(_display, window, &deleteWindow, 1);
    XSync(_display, False);
    return window;
}

void XClient::destroyWindow(unsigned long window)
{
    if (!_display || !window)
        return;
    XDestroyWindow(_display, window);
    XSync(_display, False);
}

int XClient::takeDeleteRequests(unsigned long window, double seconds)
{
    if (!_display || !window)
        return 0;
    const Atom protocols = XInternAtom(_display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(_display, "WM_DELETE_WINDOW", False);
    int count = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        XSync(_display, False);
        XEvent event;
        while (XCheckTypedWindowEvent(_display, window, ClientMessage, &event))
            if (event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                ++count;
        if (count == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (count == 0 && std::chrono::steady_clock::now() < until);
    return count;
}

KeyCode XClient::mapSpareKey(unsigned long symbol)
{
    int first = 0, last = 0;
    XDisplayKeycodes(_display, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(_display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map)
        return 0;
    KeyCode spare = 0;
    for (int code = last; code >= first && spare == 0; --code)
    {
        bool empty = true;
        for (int i = 0; i < perCode && empty; ++i)
            empty = map[(code - first) * perCode + i] == NoSymbol;
        if (empty)
            spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (spare == 0)
        return 0;
    KeySym both[2] = {symbol, symbol};
    XChangeKeyboardMapping(_display, spare, 2, both, 1);
    XSync(_display, False);
    return spare;
}

} // namespace quvtest
