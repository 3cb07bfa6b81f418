#pragma once
// A test's own connection to the X server that a program under test draws
// on: finds that program's window by its title, reads the window's pixels as
// the server shows them (XGetImage), and moves the pointer and types keys
// through XTEST. X errors (a window going away between two requests) are
// ignored. The header stays free of Xlib, whose macros (None, Bool, Status)
// break other headers; windows are X ids.

#include <array>
#include <string>
#include <vector>

struct _XDisplay;

namespace quvtest {

using RGB = std::array<int, 3>;

// A window's pixels; empty when the window could not be read.
struct WindowImage
{
    int width = 0;
    int height = 0;
    std::vector<RGB> pixels; // row by row from the top left

    explicit operator bool() const { return width > 0 && height > 0; }
    const RGB& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Whether each channel is within the tolerance of the expected one.
bool nearColour(const RGB& actual, const RGB& expected, int tolerance = 3);

class XClient
{
public:
    // Connects to $DISPLAY; `open()` is false when that fails.
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool open() const { return _display != nullptr; }

    // The first window whose name is the title, searched from the root; 0 when none.
    unsigned long findWindow(const std::string& title);
    // The window's pixels while it is viewable; empty otherwise.
    WindowImage capture(unsigned long window);
    // Whether the window is mapped (viewable or not); false when it does not exist.
    bool isMapped(unsigned long window);
    // Moves the pointer to (x, y) of the window's client area; false when the
    // window cannot be found on the screen.
    bool movePointer(unsigned long window, int x, int y);
    // Gives the window the keyboard focus (programs may have set it
    // themselves, so the pointer alone does not choose); false when it
    // cannot be found.
    bool focus(unsigned long window);
    // Presses and releases the key of the keysym name ("a", "q", "Escape",
    // "udiaeresis"). A keysym that no key gives is mapped for good onto a key
    // that gives nothing, so the client reads the same map whenever it looks
    // (a mapping undone right after the key, as xdotool does, races the
    // client's lookup). False when the name is unknown or no key is free.
    bool typeKey(const std::string& keysymName);
    // Presses (down) or releases the key of the keysym name, mapped as typeKey maps it.
    bool pressKey(const std::string& keysymName, bool down);

    // A top-level window of the test's own, as another program would show
    // one: unmapped, named, taking WM_DELETE_WINDOW; 0 when it cannot be made.
    unsigned long createWindow(const std::string& title);
    // Destroys a window of createWindow.
    void destroyWindow(unsigned long window);
    // How many WM_DELETE_WINDOW requests reached the window since the last
    // call (each taken off the queue); waits up to `seconds` for the first.
    int takeDeleteRequests(unsigned long window, double seconds);

private:
    // Maps the keysym onto the highest keycode without keysyms; 0 when none.
    unsigned char mapSpareKey(unsigned long symbol);
    // The key of the keysym name, mapped onto a spare key when none gives it; 0 when none can.
    unsigned char keyOf(const std::string& keysymName);

    _XDisplay* _display = nullptr;
};

} // namespace quvtest
