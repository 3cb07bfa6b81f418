#pragma once
// quv::x11::DialogWindow: a small fixed-size top-level window on the main
// thread's shared connection with a modal loop of its own: it is centred on
// the root window, titled (WM_NAME and _NET_WM_NAME), takes the keyboard
// focus once mapped (there may be no window manager to give it) and hands its
// caller one event at a time: exposures, keys (with the text they type, as
// Xutf8LookupString gives it), button presses and the window manager's
// WM_DELETE_WINDOW. Painting goes through a PaintBuffer of the window.

#include "platform/win/WinTypes.h"
#include "platform/x11/PaintBuffer.h"

#include <memory>
#include <string>

namespace quv {
namespace x11 {

struct DialogEvent
{
    enum Kind
    {
        Paint,
        Key,
        Click,
        Close
    };
    // The keys the dialog's controls know; Other for the rest.
    enum KeyName
    {
        Other,
        Tab,
        Return,
        Escape,
        Space,
        BackSpace,
        Left,
        Right,
        Home,
        End
    };
    Kind kind = Paint;
    KeyName key = Other;
    char32_t letter = 0;   // the key's unshifted character, lower case; 0 for none
    std::string text;      // what the key types (UTF-8); empty for none
    bool shift = false, control = false, alt = false;
    int x = 0, y = 0;      // of a click, in window pixels
};

class DialogWindow
{
public:
    // Nothing is made yet.
    explicit DialogWindow(Display* display);
    // Destroys the window.
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // The average character width (of the 52 Latin letters, rounded) and the
    // height of the fontconfig pattern's font; false without one.
    static bool measureFont(Display* display, const std::string& pattern, int& averageWidth, int& height);

    // Makes the window of the client size centred on the root window, maps it
    // and gives it the focus; false without a display or when the server refuses.
    bool open(const std::string& title, int width, int height);
    // Waits for the next event the dialog cares about; false when the window
    // or the connection is gone.
    bool nextEvent(DialogEvent& event);
    // The painter of the window (null before open).
    PaintBuffer* painter() { return _painter.get(); }
    win::HWND window() const { return _window; }

private:
    void translateKey(void* keyEvent, DialogEvent& event);

    Display* _display;
    win::HWND _window = 0;
    void* _inputMethod = nullptr;
    void* _inputContext = nullptr;
    unsigned long _deleteAtom = 0;
    std::unique_ptr<PaintBuffer> _painter;
};

} // namespace x11
} // namespace quv
