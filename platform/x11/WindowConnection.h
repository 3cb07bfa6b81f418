#pragma once
// quv::x11::WindowConnection: a connection to the X server of its own for the
// thread that owns the engine's window, with that thread's message loop.
//
// The thread opens the connection, makes its windows on it and then pumps:
// X events of its windows are turned into window messages with the Windows
// numbers (WM_MOVE, WM_KEYDOWN, WM_MOUSEMOVE, ...) and handed to the window
// procedure, together with the messages other threads posted and the timers
// that fell due. The connection must stay private to that thread: a round
// trip of another thread on it would read the window's events into Xlib's
// queue behind the back of the thread's poll, which would then not wake.
//
// X event -> message:
//   ConfigureNotify -> WM_MOVE (client x, y), then WM_SIZE (width, height)
//   Expose (last of a series) -> WM_PAINT
//   WM_DELETE_WINDOW from the window manager -> WM_CLOSE; the default
//     procedure destroys the window, which sends WM_DESTROY
//   DestroyNotify of a window not destroyed here; a lost connection -> WM_DESTROY
//   FocusIn / FocusOut -> WM_ACTIVATEAPP 1 / 0
//   KeyPress / KeyRelease -> WM_KEYDOWN / WM_KEYUP (WM_SYS... while Alt is
//     held) with the virtual key and the lParam of KeyCodes.h, then WM_CHAR
//     per typed code point (the full code point, also above U+FFFF)
//   ButtonPress 1-3 -> WM_xBUTTONDOWN, or WM_xBUTTONDBLCLK for a second press
//     of the same button within 500 ms and 4 pixels; ButtonRelease -> WM_xBUTTONUP
//   ButtonPress 4 / 5 -> WM_MOUSEWHEEL +120 / -120 (buttons 6 and 7 ignored)
//   MotionNotify -> WM_MOUSEMOVE; XInput2 raw motion -> WM_INPUT (lParam
//     points to a RawMouse for the duration of the call), only while the
//     pointer is over the window or the window has the focus
//   EnterNotify / LeaveNotify -> WM_NCMOUSELEAVE
//   LeaveNotify or FocusOut of a grab while a button is held -> WM_CAPTURECHANGED (lParam 0)
// Mouse positions in lParam are client pixels (low word x, high word y,
// signed); the wheel's are desktop pixels.

#include "platform/win/WinTypes.h"
#include "platform/x11/ErrorPrinter.h"
#include "platform/x11/WindowProperties.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace quv {
namespace x11 {

class EventTranslator;

// What WM_INPUT's lParam points to: one raw mouse report.
struct RawMouse
{
    bool relative = false; // the device reports motion, not positions
    int dx = 0, dy = 0;    // device units, y down
};

class WindowConnection
{
public:
    using Procedure = win::LRESULT (*)(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

    // What a window is made with.
    struct WindowRequest
    {
        unsigned long visualId = 0; // 0: the screen's default visual
        win::HWND parent = 0;       // 0: a top-level window on the default screen
        Rect rect;                  // position and client size
        std::string title;          // UTF-8
        bool overrideRedirect = false;
    };

    // Nothing is opened yet.
    WindowConnection();
    // Closes the connection when it is still open.
    ~WindowConnection();
    WindowConnection(const WindowConnection&) = delete;
    WindowConnection& operator=(const WindowConnection&) = delete;

    // Opens the connection from $DISPLAY and the descriptor other threads wake
    // the loop with; false (with the cause in lastError) when either fails.
    bool open();
    // Whether the connection is open.
    bool isOpen() const { return _display != nullptr; }
    // The connection; null while closed.
    Display* display() const { return _display; }
    // Releases a pointer grab and closes the connection; the server destroys
    // the windows made on it.
    void close();
    // The cause of the last failed call.
    SystemError lastError() const { return _lastError; }

    // The procedure every message goes to.
    void setProcedure(Procedure procedure) { _procedure = procedure; }
    // An unmapped window of the visual (with a colour map of its own), with the
    // events the translation needs selected, WM_CLASS "QuvaneWindowClass", the
    // title and the WM_DELETE_WINDOW protocol. 0 when the server refuses.
    win::HWND createWindow(const WindowRequest& request);
    // Destroys the window and sends it WM_DESTROY at once; nothing for a
    // window not made here or already destroyed.
    void destroyWindow(win::HWND window);
    // Keeps the child's size equal to the parent's: the parent's size changes
    // resize it. The child is resized at once.
    void followParentSize(win::HWND child, win::HWND parent);
    // Sends raw mouse motion (WM_INPUT) to the window; false when the server
    // has no XInput 2.
    bool selectRawMotion(win::HWND window);

    // Any thread: queues the message for the loop and wakes it; false while
    // the connection is closed.
    bool post(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    // Makes the loop end once every message queued before has been handled.
    void postQuit();
    // Sends WM_TIMER with the id every `milliseconds` (at least 1) until killed;
    // setting it again restarts it.
    void setTimer(win::HWND window, unsigned id, unsigned milliseconds);
    // Stops the timer; nothing when it is not running.
    void killTimer(win::HWND window, unsigned id);
    // Handles every message that is ready: X events, posted messages, due
    // timers. When none was ready, first waits up to `timeoutMilliseconds`
    // (negative: until something arrives). False once the quit came out or
    // the connection is closed or lost.
    bool pump(int timeoutMilliseconds);
    // The default handling: WM_CLOSE destroys the window; every message gives 0.
    win::LRESULT defaultProcedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    // Hands a message to the procedure as if it had arrived; 0 without one.
    win::LRESULT deliver(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // The standard arrow cursor and a cursor that shows nothing; 0 while closed.
    unsigned long arrowCursor();
    unsigned long blankCursor();
    // Shows the cursor over the window (0: the parent's cursor).
    void defineCursor(win::HWND window, unsigned long cursor);
    // Confines the pointer to the window; false when the server refuses (the
    // window is not viewable, or another client holds a grab).
    bool grabPointer(win::HWND window);
    // Ends this connection's pointer grab.
    void ungrabPointer();

private:
    struct Posted
    {
        win::HWND window;
        win::UINT message;
        win::WPARAM wParam;
        win::LPARAM lParam;
    };
    struct Timer
    {
        std::chrono::steady_clock::time_point due;
        std::chrono::milliseconds period;
    };
    using TimerKey = std::pair<win::HWND, unsigned>;

    // Handles what is ready; -1 after the quit, else the number handled.
    int dispatchReady();
    int dispatchEvents();
    int dispatchPosted(bool& quit);
    int dispatchTimers();
    // Waits for X input, a wake-up or the next timer.
    void wait(int timeoutMilliseconds);
    int timerTimeout(int timeoutMilliseconds) const;
    void handleLostConnection();
    void clearWakeUp();
    static void onConnectionLost(Display* display, void* self);

    Display* _display = nullptr;
    int _wakeFd = -1;
    SystemError _lastError;
    Procedure _procedure = nullptr;
    std::unique_ptr<EventTranslator> _translator;
    std::set<win::HWND> _windows;
    std::map<win::HWND, unsigned long> _colormaps;
    std::map<win::HWND, win::HWND> _follow; // parent -> the child that keeps its size
    std::map<TimerKey, Timer> _timers;
    unsigned long _arrow = 0;
    unsigned long _blank = 0;
    bool _lost = false;

    std::mutex _postLock; // guards the members below: other threads post
    std::deque<Posted> _posted;
    bool _quitPending = false;
    bool _accepting = false;
};

} // namespace x11
} // namespace quv
