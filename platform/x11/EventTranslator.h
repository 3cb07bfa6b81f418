#pragma once
// quv::x11::EventTranslator: turns the X events of one connection's windows
// into window messages (the table is in WindowConnection.h). It keeps what
// the translation needs between events: which keys are down (a repeat has
// bit 30 set), the last press for double clicks, the input contexts that give
// typed text, whether raw motion may be delivered, and which devices report
// relative motion. Used only by the thread that owns the connection.

#include "platform/win/WinTypes.h"
#include "platform/x11/X11Display.h"

#include <array>
#include <functional>
#include <map>

union _XEvent;

namespace quv {
namespace x11 {

class EventTranslator
{
public:
    using Deliver = std::function<win::LRESULT(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

    // Translates for the connection and hands every message to `deliver`.
    EventTranslator(Display* display, Deliver deliver);
    // Releases the input contexts and the input method.
    ~EventTranslator();
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;

    // Starts translating events of the window (and gives it an input context
    // when the input method opened). Returns the events to select on it.
    long addWindow(win::HWND window);
    // Forgets the window.
    void removeWindow(win::HWND window);
    // Selects XInput 2 raw motion on the root and sends it to the window;
    // false when the server has no XInput 2.
    bool selectRawMotion(win::HWND window);
    // Whether the event is one of the windows' (or raw motion) and was handed on.
    bool translate(_XEvent& event);

private:
    struct Press
    {
        unsigned button = 0;
        unsigned long time = 0;
        int x = 0, y = 0;
        bool doubled = false;
    };

    void openInputMethod();
    void key(_XEvent& event, bool down);
    void typedText(_XEvent& event, win::HWND window);
    void button(_XEvent& event, bool down);
    void crossing(_XEvent& event, bool enter);
    void focus(_XEvent& event, bool in);
    void configure(_XEvent& event);
    void clientMessage(_XEvent& event);
    bool rawMotion(_XEvent& event);
    bool deviceIsRelative(int device);
    bool isDoubleClick(unsigned button, unsigned long time, int x, int y);
    win::LRESULT send(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    Display* _display;
    Deliver _deliver;
    void* _inputMethod = nullptr;           // XIM
    std::map<win::HWND, void*> _contexts;   // window -> XIC
    std::array<bool, 256> _keysDown{};
    Press _lastPress;
    int _xiOpcode = -1;
    win::HWND _rawWindow = 0;
    bool _pointerInside = false;
    bool _focused = false;
    std::map<int, bool> _relativeDevices;
    unsigned long _protocolsAtom = 0;
    unsigned long _deleteAtom = 0;
};

} // namespace x11
} // namespace quv
