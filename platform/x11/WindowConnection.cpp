#include "platform/x11/WindowConnection.h"

#include "platform/Thread.h"
#include "platform/win/WinMessages.h"
#include "platform/x11/EventTranslator.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quv {
namespace x11 {

namespace {

const char* const kWindowClass = "QuvaneWindowClass";

// The visual and depth of a visual id on the screen; the screen's default
// for id 0 or an id the screen does not have.
bool findVisual(::Display* display, int screen, unsigned long id, Visual*& visual, int& depth)
{
    visual = DefaultVisual(display, screen);
    depth = DefaultDepth(display, screen);
    if (id == 0)
        return true;
    XVisualInfo pattern{};
    pattern.visualid = id;
    pattern.screen = screen;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &pattern, &count);
    if (!info)
        return false;
    visual = info->visual;
    depth = info->depth;
    XFree(info);
    return true;
}

} // namespace

WindowConnection::WindowConnection() = default;

WindowConnection::~WindowConnection() { close(); }

bool WindowConnection::open()
{
    if (_display)
        return true;
    _lastError = SystemError();
    // The process's X error record replaces Xlib's default handler, which
    // would end the process on the first error of this connection too.
    (void)x11::display();
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    // A dropped connection is reported and ends the loop, not the process.
    platform::blockBrokenPipeSignal();
    errno = 0;
    _display = XOpenDisplay(nullptr);
    if (!_display)
    {
        _lastError.errnoValue = errno;
        return false;
    }
    _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_wakeFd < 0)
    {
        _lastError.errnoValue = errno;
        XCloseDisplay(_display);
        _display = nullptr;
        return false;
    }
    XSetIOErrorExitHandler(_display, &WindowConnection::onConnectionLost, this);
    // A held key then repeats as presses only, as on Windows (bit 30 of a
    // repeat's lParam), instead of release-press pairs.
    XkbSetDetectableAutoRepeat(_display, True, nullptr);
    _translator.reset(new EventTranslator(
        _display, [this](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) { return deliver(w, m, wp, lp); }));
    std::lock_guard<std::mutex> lock(_postLock);
    _accepting = true;
    _quitPending = false;
    _posted.clear();
    return true;
}

void WindowConnection::close()
{
    {
        std::lock_guard<std::mutex> lock(_postLock);
        _accepting = false;
        _posted.clear();
    }
    if (_display)
    {
        if (_lost)
        {
            // A dead connection must not be spoken to again; what it held
            // went with the server's end of it.
            (void)_translator.release();
        }
        else
        {
            ungrabPointer();
            _translator.reset();
            XCloseDisplay(_display);
        }
    }
    _display = nullptr;
    _windows.clear();
    _colormaps.clear();
    _follow.clear();
    _timers.clear();
    _arrow = _blank = 0;
    if (_wakeFd >= 0)
        ::close(_wakeFd);
    _wakeFd = -1;
}

win::HWND WindowConnection::createWindow(const WindowRequest& request)
{
    if (!_display)
        return 0;
    const int screen = DefaultScreen(_display);
    const ::Window root = RootWindow(_display, screen);
    Visual* visual = nullptr;
    int depth = 0;
    if (!findVisual(_display, screen, request.visualId, visual, depth))
    {
        _lastError = SystemError{BadMatch, 0};
        return 0;
    }
    ErrorTrap trap(_display);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(_display, root, visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.override_redirect = request.overrideRedirect ? True : False;
    ::Window window = XCreateWindow(
        _display, request.parent ? static_cast<::Window>(request.parent) : root, request.rect.x, request.rect.y,
        static_cast<unsigned>(std::max(1, request.rect.width)), static_cast<unsigned>(std::max(1, request.rect.height)), 0,
        depth, InputOutput, visual, CWColormap | CWBorderPixel | CWBackPixmap | CWOverrideRedirect, &attributes);
    if (trap.caught() || !window)
    {
        _lastError = SystemError{x11::lastError().errorCode, 0};
        if (window)
            XDestroyWindow(_display, window);
        XFreeColormap(_display, attributes.colormap);
        return 0;
    }
    setWindowClass(_display, window, kWindowClass, kWindowClass);
    setWindowTitle(_display, window, request.title);
    if (!request.parent)
        setDeleteProtocol(_display, window);
    XSelectInput(_display, window, _translator->addWindow(window));
    XFlush(_display);
    _windows.insert(window);
    _colormaps[window] = attributes.colormap;
    return window;
}

void WindowConnection::destroyWindow(win::HWND window)
{
    if (!_display || _windows.erase(window) == 0)
        return;
    _translator->removeWindow(window);
    deliver(window, win::WM_DESTROY, 0, 0);
    XDestroyWindow(_display, static_cast<::Window>(window));
    auto colormap = _colormaps.find(window);
    if (colormap != _colormaps.end())
    {
        XFreeColormap(_display, colormap->second);
        _colormaps.erase(colormap);
    }
    for (auto it = _timers.begin(); it != _timers.end();)
        it = it->first.first == window ? _timers.erase(it) : std::next(it);
    XFlush(_display);
}

void WindowConnection::followParentSize(win::HWND child, win::HWND parent)
{
    if (!_display || !child || !parent)
        return;
    _follow[parent] = child;
    XSelectInput(_display, static_cast<::Window>(parent), StructureNotifyMask);
    Rect size;
    if (windowGeometry(_display, parent, true, size))
        resizeWindow(_display, child, size.width, size.height);
}

bool WindowConnection::selectRawMotion(win::HWND window)
{
    return _display && _translator->selectRawMotion(window);
}

bool WindowConnection::post(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(_postLock);
    if (!_accepting)
        return false;
    _posted.push_back(Posted{window, message, wParam, lParam});
    std::uint64_t one = 1;
    ssize_t written = ::write(_wakeFd, &one, sizeof(one));
    (void)written; // a full counter already wakes the loop
    return true;
}

void WindowConnection::postQuit()
{
    std::lock_guard<std::mutex> lock(_postLock);
    _quitPending = true;
}

void WindowConnection::setTimer(win::HWND window, unsigned id, unsigned milliseconds)
{
    auto period = std::chrono::milliseconds(std::max(1u, milliseconds));
    _timers[TimerKey(window, id)] = Timer{std::chrono::steady_clock::now() + period, period};
}

void WindowConnection::killTimer(win::HWND window, unsigned id) { _timers.erase(TimerKey(window, id)); }

bool WindowConnection::pump(int timeoutMilliseconds)
{
    if (!_display)
        return false;
    int handled = dispatchReady();
    if (handled == 0)
    {
        wait(timeoutMilliseconds);
        handled = dispatchReady();
    }
    return handled >= 0 && !_lost;
}

win::LRESULT WindowConnection::defaultProcedure(win::HWND window, win::UINT message, win::WPARAM, win::LPARAM)
{
    if (message == win::WM_CLOSE)
        destroyWindow(window);
    return 0;
}

win::LRESULT WindowConnection::deliver(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return _procedure ? _procedure(window, message, wParam, lParam) : 0;
}

unsigned long WindowConnection::arrowCursor()
{
    if (_display && !_arrow)
        _arrow = XCreateFontCursor(_display, XC_left_ptr);
    return _arrow;
}

unsigned long WindowConnection::blankCursor()
{
    if (!_display || _blank)
        return _blank;
    static const char nothing[1] = {0};
    Pixmap bitmap = XCreateBitmapFromData(_display, DefaultRootWindow(_display), nothing, 1, 1);
    XColor black{};
    _blank = XCreatePixmapCursor(_display, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(_display, bitmap);
    return _blank;
}

void WindowConnection::defineCursor(win::HWND window, unsigned long cursor)
{
    if (!_display || !window)
        return;
    if (cursor)
        XDefineCursor(_display, static_cast<::Window>(window), cursor);
    else
        XUndefineCursor(_display, static_cast<::Window>(window));
    XFlush(_display);
}

bool WindowConnection::grabPointer(win::HWND window)
{
    if (!_display || !window)
        return false;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    int result = XGrabPointer(_display, static_cast<::Window>(window), True, mask, GrabModeAsync, GrabModeAsync,
                              static_cast<::Window>(window), None, CurrentTime);
    XFlush(_display);
    return result == GrabSuccess;
}

void WindowConnection::ungrabPointer()
{
    if (!_display || _lost)
        return;
    XUngrabPointer(_display, CurrentTime);
    XFlush(_display);
}

int WindowConnection::dispatchReady()
{
    int handled = dispatchEvents();
    bool quit = false;
    handled += dispatchPosted(quit);
    if (quit)
        return -1;
    handled += dispatchTimers();
    return handled;
}

int WindowConnection::dispatchEvents()
{
    int handled = 0;
    while (_display && !_lost && XPending(_display) > 0)
    {
        XEvent event;
        XNextEvent(_display, &event);
        ++handled;
        if (XFilterEvent(&event, None))
            continue;
        if (event.type == ConfigureNotify)
        {
            auto follower = _follow.find(event.xconfigure.window);
            if (follower != _follow.end())
            {
                resizeWindow(_display, follower->second, event.xconfigure.width, event.xconfigure.height);
                continue;
            }
        }
        if (event.type == DestroyNotify)
        {
            win::HWND gone = event.xdestroywindow.window;
            if (_windows.erase(gone) != 0)
            {
                _translator->removeWindow(gone);
                deliver(gone, win::WM_DESTROY, 0, 0);
            }
            continue;
        }
        _translator->translate(event);
    }
    if (_lost)
        handleLostConnection();
    return handled;
}

int WindowConnection::dispatchPosted(bool& quit)
{
    int handled = 0;
    for (;;)
    {
        Posted message{};
        {
            std::lock_guard<std::mutex> lock(_postLock);
            if (_posted.empty())
            {
                quit = _quitPending;
                return handled;
            }
            message = _posted.front();
            _posted.pop_front();
        }
        ++handled;
        deliver(message.window, message.message, message.wParam, message.lParam);
    }
}

int WindowConnection::dispatchTimers()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<TimerKey> due;
    for (auto& entry : _timers)
        if (entry.second.due <= now)
        {
            due.push_back(entry.first);
            entry.second.due = now + entry.second.period;
        }
    for (const TimerKey& key : due)
        deliver(key.first, win::WM_TIMER, key.second, 0);
    return static_cast<int>(due.size());
}

int WindowConnection::timerTimeout(int timeoutMilliseconds) const
{
    int timeout = timeoutMilliseconds;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& entry : _timers)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(entry.second.due - now).count() + 1;
        int wait = static_cast<int>(std::max<long long>(0, left));
        if (timeout < 0 || wait < timeout)
            timeout = wait;
    }
    return timeout;
}

void WindowConnection::wait(int timeoutMilliseconds)
{
    if (!_display || _lost)
        return;
    XFlush(_display);
    // Xlib may already hold events read during an earlier request.
    if (XEventsQueued(_display, QueuedAlready) > 0)
        return;
    pollfd descriptors[2] = {{ConnectionNumber(_display), POLLIN, 0}, {_wakeFd, POLLIN, 0}};
    int ready = ::poll(descriptors, 2, timerTimeout(timeoutMilliseconds));
    if (ready > 0 && (descriptors[1].revents & POLLIN))
        clearWakeUp();
}

void WindowConnection::clearWakeUp()
{
    std::uint64_t count = 0;
    ssize_t got = ::read(_wakeFd, &count, sizeof(count));
    (void)got; // EAGAIN: another read already cleared it
}

void WindowConnection::handleLostConnection()
{
    std::set<win::HWND> windows;
    windows.swap(_windows);
    for (win::HWND window : windows)
        deliver(window, win::WM_DESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(_postLock);
    _accepting = false;
}

void WindowConnection::onConnectionLost(Display*, void* self)
{
    static_cast<WindowConnection*>(self)->_lost = true;
}

} // namespace x11
} // namespace quv
