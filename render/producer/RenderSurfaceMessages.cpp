// The render surface's window procedure, cursor, auto-hide and mouse trap:
// everything that runs on the thread owning the window.

#include "render/producer/RenderSurface.h"

#include "core/Clock.h"
#include "core/FloatToInt.h"
#include "core/QuvGlobalState.h"
#include "core/QuvWindowMessageRegistry.h"
#include "platform/Thread.h"
#include "platform/win/WinMessages.h"
#include "platform/x11/WindowConnection.h"
#include "render/producer/Keyboard.h"

#include <osg/Notify>

#include <map>
#include <memory>

namespace Producer {

namespace x11 = quv::x11;
namespace win = quv::win;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

namespace {

// Messages and codes the window procedure knows beyond the shared list.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_SIZING = 0x0214;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Window -> surface for every live surface window. Entries leave with their
// window: X reuses ids, and a stale entry would hand a new window's messages
// to a surface that may be gone.
// Never destroyed: a window thread still running while the process exits
// may look a window up after static destruction began.
std::mutex& tableLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<HWND, RenderSurface*>& table()
{
    static auto* windows = new std::map<HWND, RenderSurface*>;
    return *windows;
}

int lowWord(LPARAM value) { return static_cast<std::int16_t>(value & 0xFFFF); }
int highWord(LPARAM value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

// Up to four UTF-8 bytes of one code point, the first in the lowest byte.
std::uint32_t packUtf8(std::uint32_t point)
{
    std::uint8_t bytes[4] = {};
    if (point < 0x80)
        bytes[0] = static_cast<std::uint8_t>(point);
    else if (point < 0x800)
    {
        bytes[0] = static_cast<std::uint8_t>(0xC0 | (point >> 6));
        bytes[1] = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
    }
    else if (point < 0x10000)
    {
        bytes[0] = static_cast<std::uint8_t>(0xE0 | (point >> 12));
        bytes[1] = static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F));
        bytes[2] = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
    }
    else
    {
        bytes[0] = static_cast<std::uint8_t>(0xF0 | ((point >> 18) & 0x07));
        bytes[1] = static_cast<std::uint8_t>(0x80 | ((point >> 12) & 0x3F));
        bytes[2] = static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F));
        bytes[3] = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
    }
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool preventScreenSaver()
{
    QuvOptions* options = QuvGlobalState::get().options.get();
    return options && options->getInt("quv.prevent_screensaver", 0) != 0;
}

} // namespace

LRESULT surfaceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    RenderSurface* surface = RenderSurface::findSurface(window);
    return surface ? surface->handleMessage(window, message, wParam, lParam) : 0;
}

RenderSurface* RenderSurface::findSurface(HWND window)
{
    std::lock_guard<std::mutex> lock(tableLock());
    auto found = table().find(window);
    return found == table().end() ? nullptr : found->second;
}

void RenderSurface::enterWindow()
{
    std::lock_guard<std::mutex> lock(tableLock());
    table()[_window.load()] = this;
}

void RenderSurface::forgetWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(tableLock());
    auto found = table().find(window);
    if (found != table().end() && found->second == this)
        table().erase(found);
}

bool RenderSurface::onWindowThread() const
{
    return _windowThreadId.load() == quv::platform::currentThreadId();
}

void RenderSurface::post(UINT message) { _connection.post(_window.load(), message, 0, 0); }

bool RenderSurface::runOnWindowThread(WindowTask task)
{
    const HWND window = _window.load();
    if (!window || !task)
        return false;
    {
        std::lock_guard<std::mutex> lock(_taskLock);
        _tasks.push_back(std::move(task));
    }
    // Only a wake-up: a task whose message is lost runs when the window thread ends.
    _connection.post(window, kRunTaskMessage, 0, 0);
    return true;
}

void RenderSurface::runWindowTasks()
{
    for (;;)
    {
        WindowTask task;
        {
            std::lock_guard<std::mutex> lock(_taskLock);
            if (_tasks.empty())
                return;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        task(_connection);
    }
}

// ---- The window procedure ------------------------------------------------------

LRESULT RenderSurface::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = 0;
    if (QuvWindowMessageRegistry::get().dispatch(window, message, wParam, lParam, handled))
        return handled;
    const double now = quv::getTime();
    const int x = lowWord(lParam);
    const int ys = _inputHandler->getHeight() - highWord(lParam) - 1;
    switch (message)
    {
    case win::WM_CREATE:
    case win::WM_MOVE:
    case win::WM_SIZE:
        updateWindowRect();
        if (_mouseTrap.load())
            applyMouseTrap();
        break;
    case win::WM_DESTROY: return destroyed(window, !_ownWindow);
    case win::WM_PAINT: return 0;
    case win::WM_CLOSE:
        if (!_ownWindow)
            return destroyed(window, true);
        break;
    case WM_ERASEBKGND: return 1;
    case win::WM_ENDSESSION:
        if (wParam == 0)
            break;
        _connection.destroyWindow(window);
        return 0;
    case win::WM_ACTIVATEAPP: activateApp(wParam != 0); break;
    case win::WM_SETCURSOR:
        if ((lParam & 0xFFFF) != 1) // HTCLIENT
            break;
        updateCursor();
        return 1;
    case win::WM_INPUT: rawInput(lParam, now); return 0;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN: keyMessage(wParam, lParam, true, now); return 0;
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: keyMessage(wParam, lParam, false, now); return 0;
    case win::WM_CHAR: typedCharacter(wParam, now); return 0;
    case WM_SYSCOMMAND:
        if (((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER) && preventScreenSaver())
            return 0;
        break;
    case win::WM_TIMER:
        if (wParam == kAutoHideTimer)
        {
            _connection.killTimer(window, kAutoHideTimer);
            autoHideTick();
        }
        return 0;
    case win::WM_MOUSEMOVE: mouseMove(lParam, now); return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_MBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
    {
        noteMouseActivity();
        int button = message == win::WM_LBUTTONDOWN ? 1 : message == win::WM_MBUTTONDOWN ? 2 : 4;
        _inputHandler->mouseButtonDown(button, x, ys, now);
        x11::setFocus(_connection.display(), window);
        return 0;
    }
    case win::WM_LBUTTONUP:
    case win::WM_MBUTTONUP:
    case win::WM_RBUTTONUP:
    {
        noteMouseActivity();
        int button = message == win::WM_LBUTTONUP ? 1 : message == win::WM_MBUTTONUP ? 2 : 4;
        _inputHandler->mouseButtonUp(button, x, ys, now);
        return 0;
    }
    case win::WM_LBUTTONDBLCLK:
    case win::WM_MBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    {
        noteMouseActivity();
        int button = message == win::WM_LBUTTONDBLCLK ? 1 : message == win::WM_MBUTTONDBLCLK ? 2 : 4;
        _inputHandler->mouseDoubleClick(button, x, ys, now);
        return 0;
    }
    case win::WM_MOUSEWHEEL:
        _inputHandler->mouseWheel(highWord(static_cast<LPARAM>(wParam)) / 120.0, now);
        return 0;
    case WM_SIZING:
        if (_inSizeMove)
            _sizing = true;
        break;
    case win::WM_CAPTURECHANGED: captureChanged(window, lParam, now); return 0;
    case win::WM_ENTERSIZEMOVE: _inSizeMove = true; break;
    case win::WM_EXITSIZEMOVE:
        if (_inSizeMove)
        {
            _inSizeMove = false;
            _sizing = false;
            if (_trapPending)
                applyMouseTrap();
        }
        break;
    case win::WM_NCMOUSELEAVE:
        if (_trapPending)
            applyMouseTrap();
        break;
    case kUpdateCursorMessage: updateCursor(); return 1;
    case kApplyTrapMessage: applyMouseTrap(); return 1;
    case kAutoHideMessage: autoHideTick(); return 1;
    case kRunTaskMessage: runWindowTasks(); return 1;
    default: break;
    }
    return defaultHandling(window, message, wParam, lParam);
}

LRESULT RenderSurface::defaultHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The host's own program handles its window; the child has nothing more to do.
    return _ownWindow ? _connection.defaultProcedure(window, message, wParam, lParam) : 0;
}

LRESULT RenderSurface::destroyed(HWND window, bool external)
{
    if (!external)
        _connection.postQuit();
    _realized = false;
    forgetWindow(window);
    _connection.killTimer(window, kAutoHideTimer);
    _inputHandler->setWindowClosed();
    return external ? 0 : defaultHandling(window, win::WM_DESTROY, 0, 0);
}

void RenderSurface::activateApp(bool active)
{
    if (!_mouseTrap.load())
        return;
    if (active)
    {
        applyMouseTrap();
        return;
    }
    _trapPending = false;
    _connection.ungrabPointer();
}

void RenderSurface::rawInput(LPARAM lParam, double time)
{
    const x11::RawMouse* report = reinterpret_cast<const x11::RawMouse*>(lParam);
    if (!report)
        return;
    _rawRelativeMotion = report->relative;
    if (!report->relative)
        return;
    _inputHandler->addMouseMotion(report->dx, -report->dy, time);
    if (report->dx != 0 || report->dy != 0)
        noteMouseActivity();
}

void RenderSurface::mouseMove(LPARAM lParam, double time)
{
    if (static_cast<std::int64_t>(lParam) == _lastMouseMoveParam)
        return;
    _lastMouseMoveParam = static_cast<std::int64_t>(lParam);
    if (_trapPending)
        applyMouseTrap();
    const int x = lowWord(lParam);
    const int ys = _inputHandler->getHeight() - highWord(lParam) - 1;
    if (!_rawRelativeMotion)
    {
        QuvInputHandler::MouseState last = _inputHandler->getCurrentState();
        _inputHandler->addMouseMotion(x - last.x, ys - last.y, time);
    }
    _inputHandler->setMousePosition(x, ys, time);
    noteMouseActivity();
}

void RenderSurface::captureChanged(HWND window, LPARAM lParam, double time)
{
    if (_inSizeMove)
    {
        _inSizeMove = false;
        _sizing = false;
        if (_trapPending)
            applyMouseTrap();
    }
    if (static_cast<HWND>(lParam) == window)
        return;
    QuvInputHandler::MouseState state = _inputHandler->getCurrentState();
    for (int button : {1, 2, 4})
        if (state.buttonMask & button)
            _inputHandler->mouseButtonUp(button, state.x, state.y, time);
}

void RenderSurface::keyMessage(WPARAM wParam, LPARAM lParam, bool down, double time)
{
    int symbol = 0, key = 0;
    Keyboard* keyboard = Keyboard::instance();
    if (!keyboard->translate(static_cast<int>(wParam), lParam, symbol, key))
        return;
    if (down)
        _inputHandler->keyDown(symbol, key, keyboard->modifierMask(), time);
    else
        _inputHandler->keyUp(symbol, key, keyboard->modifierMask(), time);
}

void RenderSurface::typedCharacter(WPARAM wParam, double time)
{
    const std::uint32_t point = static_cast<std::uint32_t>(wParam);
    if (point < 0x20 || point == 0x7F)
        return;
    // Whole code points: characters beyond U+FFFF get their four bytes.
    _inputHandler->keyChar(packUtf8(point), Keyboard::instance()->modifierMask(), time);
}

// ---- Cursor, auto-hide and trap ------------------------------------------------

void RenderSurface::updateCursor()
{
    if (!onWindowThread())
    {
        post(kUpdateCursorMessage);
        return;
    }
    // X shows a window's cursor exactly while the pointer is over its client
    // area, which is what the client hit test asks for.
    unsigned long shown = _cursor.load() ? _cursor.load() : _connection.arrowCursor();
    _connection.defineCursor(_window.load(), _cursorShown.load() ? shown : _connection.blankCursor());
}

void RenderSurface::setAutoHideTimer(double seconds)
{
    if (!onWindowThread())
    {
        // The timer belongs to the window thread; its check there re-arms or
        // cancels it as the mode and the delay now say.
        post(kAutoHideMessage);
        return;
    }
    HWND window = _window.load();
    _connection.killTimer(window, kAutoHideTimer);
    if (seconds > 0.0)
        _connection.setTimer(window, kAutoHideTimer, quv::truncateToUnsigned(seconds * 1000.0));
    else if (seconds == 0.0)
        autoHideTick();
}

void RenderSurface::noteMouseActivity()
{
    _lastMouseActivity = quv::getTime();
    if (_cursorMode.load() != 2)
        return;
    if (!_cursorShown.load())
    {
        _cursorShown = true;
        updateCursor();
    }
    setAutoHideTimer(_autoHideDelay.load());
}

void RenderSurface::autoHideTick()
{
    if (!onWindowThread())
    {
        post(kAutoHideMessage);
        return;
    }
    if (_cursorMode.load() != 2 || !_cursorShown.load() || _inputHandler->getCurrentState().buttonMask != 0)
    {
        setAutoHideTimer(-1.0);
        return;
    }
    const double delay = _autoHideDelay.load();
    const double elapsed = quv::getTime() - _lastMouseActivity;
    if (elapsed >= delay)
    {
        _cursorShown = false;
        updateCursor();
        return;
    }
    setAutoHideTimer(delay - elapsed);
}

void RenderSurface::applyMouseTrap()
{
    if (!onWindowThread())
    {
        post(kApplyTrapMessage);
        return;
    }
    _trapPending = false;
    if (!_mouseTrap.load())
    {
        _connection.ungrabPointer();
        return;
    }
    if (_inSizeMove)
    {
        _trapPending = true;
        return;
    }
    x11::Rect client;
    if (!x11::windowGeometry(_connection.display(), _window.load(), !_ownWindow, client))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to get window region for restricting mouse" << std::endl;
        return;
    }
    // Over a window manager's frame, or anywhere outside, the pointer is not
    // in the client area yet: the trap waits until it gets there.
    x11::PointerState pointer;
    if (!x11::queryPointer(_connection.display(), _window.load(), pointer) || !pointer.inside ||
        !_connection.grabPointer(_window.load()))
        _trapPending = true;
}

// ---- Setters that reach the window thread -------------------------------------------

void RenderSurface::setCursorMode(int mode)
{
    if (mode == -1)
        mode = _cursorMode.load() == 0 ? 1 : 0;
    if (mode < 0 || mode > 2 || mode == _cursorMode.load())
        return;
    _cursorMode = mode;
    if (!_realized.load())
        return;
    _cursorShown = mode != 0;
    setAutoHideTimer(mode == 2 ? 0.0 : -1.0);
    updateCursor();
}

void RenderSurface::setAutoHideDelay(double seconds)
{
    if (seconds < 0.0)
        seconds = 0.0;
    if (seconds == _autoHideDelay.load())
        return;
    _autoHideDelay = seconds;
    if (_realized.load() && _cursorMode.load() == 2)
        setAutoHideTimer(0.0);
}

void RenderSurface::setMouseTrap(bool on)
{
    _mouseTrap = on;
    if (_realized.load())
        applyMouseTrap();
}

void RenderSurface::setCursor(unsigned long cursor)
{
    _cursor = cursor;
    if (_realized.load())
        updateCursor();
}

} // namespace Producer
