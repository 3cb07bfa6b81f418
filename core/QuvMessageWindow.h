#pragma once
// quv::MessageWindow: a hidden message-only window on a thread of its own,
// with its own message loop. Objects that must be used from one thread derive
// from it: they post each request to the window and carry it out in their
// `handleMessage` on that thread. Closing runs WM_CLOSE -> WM_DESTROY -> the
// quit message, which ends the loop.
//
// Beside it, a process-wide count of window-class users: each class name is
// registered once and unregistered when its last message window stops.
//
// A derived class must call `stop` in its own destructor: once the base
// destructor runs, the derived part the window thread may be calling into is
// already gone.

#include "platform/win/WinMessages.h"
#include "platform/win/WinTypes.h"

#include <OpenThreads/Block>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace quv {

class MessageWindow
{
public:
    // No window and no thread.
    MessageWindow();
    // Stops the thread, if one runs.
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Starts the thread and waits until its window exists. True when the window
    // exists, or when the thread already ran; false when the class cannot be
    // registered, the window cannot be made or the thread cannot be started,
    // and then no thread is left.
    bool start();
    // Closes the window and waits for the thread to end; nothing when no
    // thread runs. Must not be called on the window's own thread.
    void stop();

    // The window requests are posted to; 0 while no window exists.
    win::HWND getWindow() const { return _window.load(std::memory_order_acquire); }
    // True while a thread started by `start` has not been stopped.
    bool isRunning() const { return _thread.joinable(); }

protected:
    // The window-class name of the derived class (one name per class).
    virtual std::u16string getClassName() const = 0;
    // Runs on the window's thread once the window exists, before the loop.
    virtual void threadStarted() {}
    // Runs on the window's thread after the loop ended.
    virtual void threadEnded() {}
    // Hands one message taken from the queue to its window procedure.
    virtual void dispatchMessage(const win::MSG& msg);
    // The window procedure of this object: WM_CLOSE destroys the window,
    // WM_DESTROY forgets the object and ends the loop (both give 0); every
    // other message goes to the default handling. Derived classes handle their
    // own messages and pass the rest here.
    virtual win::LRESULT handleMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
        win::LPARAM lParam);
    // A new thread running the body; throws std::system_error when none can
    // be made (the seam through which tests reach that failure).
    virtual std::thread startThread(std::function<void()> body);

private:
    // The class's window procedure: routes each message to the object stored
    // with the window at WM_CREATE.
    static win::LRESULT windowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
        win::LPARAM lParam);
    // The thread body: class, window, loop, and the release of both.
    void run();
    // Runs the loop until the quit message.
    void pumpMessages();

    win::WNDCLASS _windowClass;
    std::atomic<win::HWND> _window;
    std::thread _thread;
    // Released by the thread once the window exists or could not be made.
    OpenThreads::Block _readyEvent;
};

// Registers the window class on first use of its name, else counts one more
// user. False when the class cannot be registered (an empty name).
bool registerWindowClass(const win::WNDCLASS& windowClass);
// Counts one user less, and unregisters the class when none is left; the
// unregistration's success is then the result. False when the name is not
// registered, or users remain.
bool unregisterWindowClass(const std::u16string& className);
// The number of users of the class name; 0 when it is not registered.
int windowClassUsers(const std::u16string& className);

} // namespace quv
