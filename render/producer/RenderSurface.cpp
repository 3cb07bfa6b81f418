#include "render/producer/RenderSurface.h"

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"
#include "core/QuvGlobalState.h"
#include "platform/Thread.h"
#include "platform/win/WinMessages.h"
#include "platform/x11/WindowActivation.h"

#include <osg/Notify>

#include <algorithm>

namespace Producer {

namespace x11 = quv::x11;
namespace glx = quv::glx;
using quv::win::HWND;

namespace {

int optionInt(const char* name, int fallback)
{
    QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt(name, fallback) : fallback;
}

} // namespace

RenderSurface::RenderSurface() : _inputHandler(new QuvInputHandler) { _inputHandler->setEnabled(true); }

RenderSurface::~RenderSurface()
{
    // The context lets go of the window before the window goes.
    glx::Display* display = x11::display();
    if (_renderingContext && glx::functions().getCurrentContext() == _renderingContext)
        quv::makeCurrentWithRetry(display, 0, nullptr);
    closeAndWait();
    if (_renderingContext && display)
        glx::functions().destroyContext(display, _renderingContext);
    _renderingContext = nullptr;
    _connection.close();
    _inputHandler = nullptr;
    _visualChooser = nullptr;
}

// ---- Life cycle ------------------------------------------------------------------

bool RenderSurface::start()
{
    if (_realized.load())
        return true;
    if (_started)
        return false;
    _started = true;
    if (_ownWindow)
    {
        // OpenThreads lets a thread it starts run on every processor, whatever
        // the process was confined to. The window thread keeps the processors
        // of the thread that starts it, and so do the GL driver's own threads,
        // which it starts when it makes the context.
        OpenThreads::Affinity affinity;
        for (unsigned processor : quv::platform::currentThreadProcessors())
            affinity.add(processor);
        _thread.setProcessorAffinity(affinity);
        if (_thread.start() != 0)
            return false;
        _threadJoinable = true;
        _startBarrier.block();
        if (!_realized.load())
            return false;
    }
    else if (!realizeWindow())
        return false;
    if (!makeCurrent())
        return false;
    joinSwapGroup();
    _realized = true;
    applyScreenSaverOption();
    return true;
}

bool RenderSurface::makeCurrent()
{
    if (quv::makeCurrentWithRetry(x11::display(), _window.load(), _renderingContext))
        return true;
    printError("Failed to set OpenGL context.", x11::SystemError{x11::lastError().errorCode, 0});
    return false;
}

void RenderSurface::runWindowThread()
{
    const bool made = realizeWindow();
    _realized = made;
    _startBarrier.block();
    if (made)
        while (_connection.pump(-1))
        {
        }
    // Work handed over for this thread's connection ends before the connection.
    runWindowTasks();
    _connection.close();
}

void RenderSurface::close()
{
    if (!_realized.load())
        return;
    if (_ownWindow)
        _connection.post(_window.load(), quv::win::WM_CLOSE, 0, 0);
    else
        _connection.destroyWindow(_window.load());
}

void RenderSurface::closeAndWait()
{
    close();
    waitUntilClosed();
}

void RenderSurface::waitUntilClosed()
{
    // Joining a thread that never started, or joining twice, hands the thread
    // library an identifier it does not own.
    if (!_threadJoinable)
    {
        // The host's window: the tasks run on this thread.
        if (_connection.isOpen())
            runWindowTasks();
        return;
    }
    while (_thread.isRunning())
        quv::platform::yieldThread();
    _thread.join();
    _threadJoinable = false;
}

void RenderSurface::pumpMessages()
{
    if (!_ownWindow && _connection.isOpen())
        _connection.pump(0);
}

void RenderSurface::swapBuffers()
{
    HWND window = _window.load();
    glx::Display* display = x11::display();
    if (_realized.load() && window && display)
        glx::functions().swapBuffers(display, window);
}

// ---- realizeWindow ---------------------------------------------------------------

bool RenderSurface::realizeWindow()
{
    _windowThreadId = quv::platform::currentThreadId();
    if (!openConnection())
        return false;
    x11::Rect root = x11::rootRect(_connection.display());
    {
        std::lock_guard<std::mutex> lock(_rectLock);
        _screenWidth = root.width;
        _screenHeight = root.height;
        if (_fullscreenRect.width == -1)
            _fullscreenRect.width = root.width;
        if (_fullscreenRect.height == -1)
            _fullscreenRect.height = root.height;
    }
    if (optionInt("quv.display.gpu_affinity", 0) != 0)
        applyGPUAffinity();
    if (!choosePixelFormat() || !createWindow() || !createContext())
    {
        releaseWindow();
        return false;
    }
    _rawRelativeMotion = _connection.selectRawMotion(_window.load());
    updateWindowRect();
    showCreatedWindow();
    updateCursor();
    applyMouseTrap();
    applyOnTop();
    enterWindow();
    // The main thread uses the window through the shared connection next.
    x11::sync(_connection.display());
    return true;
}

bool RenderSurface::openConnection()
{
    _connection.setProcedure(&surfaceWindowProc);
    if (_connection.open())
        return true;
    printError("Window Creation Error.", _connection.lastError());
    return false;
}

bool RenderSurface::choosePixelFormat()
{
    glx::Display* display = x11::display();
    if (_renderingContext || !display)
    {
        printError("Failed to choose a valid pixel format", x11::SystemError());
        return false;
    }
    if (_pixelFormat == 0)
    {
        osg::ref_ptr<VisualChooser> chooser = _visualChooser;
        if (!chooser)
        {
            chooser = new VisualChooser;
            chooser->setSimpleConfiguration(true);
        }
        chooser->addExtendedAttribute(VisualChooser::kDrawToWindow, 1);
        if (const PixelFormatDescriptor* chosen = chooser->choose(display, x11::defaultScreen(display)))
        {
            _pixelFormat = chooser->getPixelFormatIndex();
            _config = chooser->getFBConfig();
            _descriptor = *chosen;
            _hasDescriptor = true;
        }
    }
    if (_pixelFormat == 0)
    {
        printError("Failed to choose a valid pixel format", x11::SystemError());
        return false;
    }
    return true;
}

bool RenderSurface::createWindow()
{
    x11::WindowConnection::WindowRequest request;
    request.visualId = _descriptor.visualId;
    request.title = _windowName;
    x11::Display* display = _connection.display();
    if (_ownWindow)
    {
        const bool fullscreen = _fullscreen.load();
        request.rect = fullscreen ? fullscreenTarget() : windowedTarget();
        request.overrideRedirect = fullscreen && !x11::windowManagerRuns(display);
    }
    else
    {
        x11::Rect host;
        if (!x11::windowGeometry(display, _hostWindow, true, host))
            host = x11::Rect{0, 0, 1, 1};
        request.parent = _hostWindow;
        request.rect = x11::Rect{0, 0, host.width, host.height};
        _fullscreen = false;
        std::lock_guard<std::mutex> lock(_rectLock);
        _requestedWindowRect.width = host.width;
        _requestedWindowRect.height = host.height;
    }
    HWND window = _connection.createWindow(request);
    if (!window)
    {
        printError("Window Creation Error.", _connection.lastError());
        return false;
    }
    _window = window;
    if (!_ownWindow)
    {
        _connection.followParentSize(window, _hostWindow);
        return true;
    }
    x11::setPositionHints(display, window, request.rect.x, request.rect.y, request.rect.width, request.rect.height);
    x11::setBorderHints(display, window, _fullscreen.load() ? 0 : _borderMode, request.rect.width, request.rect.height);
    if (_fullscreen.load() && x11::windowManagerRuns(display))
        x11::setNetWMState(display, window, "_NET_WM_STATE_FULLSCREEN", true);
    return true;
}

bool RenderSurface::createContext()
{
    if (_renderingContext)
        return true;
    glx::Display* display = x11::display();
    QuvGLXExtensions extensions(display, x11::defaultScreen(display));
    x11::ErrorTrap trap(display);
    if (extensions.has(QuvGLXExtensions::CreateContext))
    {
        // No version asked: the driver gives its newest compatibility profile.
        const int attributes[] = {glx::kContextProfileMask, glx::kContextCompatibilityProfileBit, glx::kNone};
        _renderingContext = extensions.glXCreateContextAttribsARB(display, _config, nullptr, 1, attributes);
    }
    if (!_renderingContext || trap.caught())
    {
        if (_renderingContext)
            glx::functions().destroyContext(display, _renderingContext);
        trap.reset();
        _renderingContext = glx::functions().createNewContext(display, _config, glx::kRGBAType, nullptr, true);
    }
    if (_renderingContext && !trap.caught())
        return true;
    printError("Failed to create OpenGL rendering context", x11::SystemError{x11::lastError().errorCode, 0});
    _renderingContext = nullptr;
    return false;
}

void RenderSurface::showCreatedWindow()
{
    if (!_visible)
        return;
    if (optionInt("quv.window.create_active", 1) != 0)
        showWindow(true, true);
    else
        x11::showWindow(_connection.display(), _window.load(), true);
}

void RenderSurface::applyScreenSaverOption()
{
    // Suspensions of one client add up on the server, so only changes are sent.
    const bool wanted = optionInt("quv.prevent_screensaver", 0) != 0;
    if (wanted != _screenSaverSuspended && x11::suspendScreenSaver(x11::display(), wanted))
        _screenSaverSuspended = wanted;
}

void RenderSurface::releaseWindow()
{
    if (_renderingContext)
    {
        glx::functions().destroyContext(x11::display(), _renderingContext);
        _renderingContext = nullptr;
    }
    _hasDescriptor = false;
    _pixelFormat = 0;
    if (HWND window = _window.exchange(0))
        _connection.destroyWindow(window);
}

void RenderSurface::printError(const char* message, const x11::SystemError& cause) const
{
    x11::printError(message, x11::systemErrorText(_connection.display(), cause));
}

void RenderSurface::applyGPUAffinity()
{
    // GLX has no way to bind a context to a GPU.
    osg::notify(osg::WARN) << "** WARNING: GPU affinity not supported by graphics driver" << std::endl;
}

void RenderSurface::joinSwapGroup()
{
    const int group = optionInt("quv.display.swap_group", 0);
    if (group <= 0)
        return;
    glx::Display* display = x11::display();
    QuvGLXExtensions extensions(display, x11::defaultScreen(display));
    if (!extensions.has(QuvGLXExtensions::SwapGroup))
    {
        osg::notify(osg::WARN) << "** WARNING: Swap group is not supported by your graphics driver" << std::endl;
        return;
    }
    if (!extensions.glXJoinSwapGroupNV(display, _window.load(), static_cast<unsigned>(group)))
    {
        osg::notify(osg::WARN) << "** WARNING: Failed to join swap group " << group << std::endl;
        return;
    }
    osg::notify(osg::INFO) << "** INFO: Joined swap group " << group << std::endl;
    const int barrier = optionInt("quv.display.swap_barrier", 0);
    if (barrier <= 0)
        return;
    if (extensions.glXBindSwapBarrierNV(display, static_cast<unsigned>(group), static_cast<unsigned>(barrier)))
        osg::notify(osg::INFO) << "** INFO: Joined swap barrier " << barrier << std::endl;
    else
        osg::notify(osg::WARN) << "** WARNING: Failed to join swap barrier " << barrier << std::endl;
}

// ---- Window settings -------------------------------------------------------------

void RenderSurface::setWindowName(const std::string& name)
{
    _windowName = name;
    if (_realized.load())
        x11::setWindowTitle(x11::display(), _window.load(), name);
}

namespace {

// Hands a stored rectangle out through the getters' four outputs.
void unpackRect(const x11::Rect& rect, int& x, int& y, int& width, int& height)
{
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

} // namespace

void RenderSurface::getWindowSize(int& width, int& height) const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    width = _windowRect.width;
    height = _windowRect.height;
}

void RenderSurface::getWindowRectangle(int& x, int& y, int& width, int& height) const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    unpackRect(_windowRect, x, y, width, height);
}

void RenderSurface::setWindowRectangle(int x, int y, int width, int height)
{
    std::lock_guard<std::mutex> lock(_rectLock);
    _requestedWindowRect = x11::Rect{x, y, width, height};
}

void RenderSurface::getRequestedWindowRectangle(int& x, int& y, int& width, int& height) const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    unpackRect(_requestedWindowRect, x, y, width, height);
}

void RenderSurface::setFullscreenRectangle(int x, int y, int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(_rectLock);
        _fullscreenRect = x11::Rect{x, y, width, height};
    }
    if (_realized.load() && _fullscreen.load())
    {
        setFullscreen(false);
        setFullscreen(true);
    }
}

void RenderSurface::getFullscreenRectangle(int& x, int& y, int& width, int& height) const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    unpackRect(_fullscreenRect, x, y, width, height);
}

void RenderSurface::setBorder(int mode)
{
    if (mode == -1)
        mode = _borderMode != 0 ? 0 : 1;
    if (mode < 0 || mode > 2)
        return;
    _borderMode = mode;
    if (_realized.load())
        applyBorder();
}

void RenderSurface::applyBorder()
{
    if (_fullscreen.load() || !_ownWindow)
        return;
    int width = 0, height = 0;
    getWindowSize(width, height);
    x11::setBorderHints(x11::display(), _window.load(), _borderMode, width, height);
}

void RenderSurface::setOnTop(int onTop)
{
    _onTop = onTop == -1 ? (_onTop ? 0 : 1) : (onTop != 0 ? 1 : 0);
    if (_realized.load())
        applyOnTop();
}

void RenderSurface::applyOnTop()
{
    if (!_ownWindow)
        return;
    x11::Display* display = onWindowThread() ? _connection.display() : x11::display();
    x11::setNetWMState(display, _window.load(), "_NET_WM_STATE_ABOVE", _onTop != 0);
    if (_onTop)
        x11::raiseWindow(display, _window.load());
}

void RenderSurface::setIcons(const std::vector<x11::IconImage>& icons)
{
    if (_realized.load())
        x11::setWindowIcons(x11::display(), _window.load(), icons);
}

void RenderSurface::setVisible(bool visible)
{
    _visible = visible;
    if (_realized.load())
        showWindow(visible, true);
}

void RenderSurface::showWindow(bool show, bool activate)
{
    x11::Display* display = onWindowThread() ? _connection.display() : x11::display();
    HWND window = _window.load();
    x11::showWindow(display, window, show);
    if (!show || !activate)
        return;
    // A window manager decides about focus itself; without one, the focus
    // can be set directly once the map request is ahead of it.
    if (x11::windowManagerRuns(display))
        x11::activateWindow(display, window);
    else
        x11::setFocus(display, window);
}

void RenderSurface::setWindowPosition(int x, int y)
{
    if (_realized.load())
        x11::moveWindow(x11::display(), _window.load(), x, y);
}

void RenderSurface::setWindowSize(int width, int height)
{
    if (!_realized.load())
        return;
    // A fixed frame pins the size through the size hints; they move along.
    if (_borderMode == 2 && _ownWindow && !_fullscreen.load())
        x11::setBorderHints(x11::display(), _window.load(), 2, width, height);
    x11::resizeWindow(x11::display(), _window.load(), width, height);
}

x11::Rect RenderSurface::fullscreenTarget() const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    return _fullscreenRect;
}

x11::Rect RenderSurface::windowedTarget() const
{
    std::lock_guard<std::mutex> lock(_rectLock);
    return _requestedWindowRect;
}

void RenderSurface::setFullscreen(bool on)
{
    if (on == _fullscreen.load())
        return;
    if (!_realized.load())
    {
        _fullscreen = on;
        return;
    }
    if (!_ownWindow)
        return;
    x11::Display* display = x11::display();
    HWND window = _window.load();
    if (on)
    {
        x11::setNetWMState(display, window, "_NET_WM_STATE_MAXIMIZED_VERT", false);
        x11::setNetWMState(display, window, "_NET_WM_STATE_MAXIMIZED_HORZ", false);
    }
    _fullscreen = on;
    if (_visible)
        x11::showWindow(display, window, false);
    const bool manager = x11::windowManagerRuns(display);
    if (manager)
        x11::setNetWMState(display, window, "_NET_WM_STATE_FULLSCREEN", on);
    else
        x11::setOverrideRedirect(display, window, on);
    x11::Rect target = on ? fullscreenTarget() : windowedTarget();
    x11::setBorderHints(display, window, on ? 0 : _borderMode, target.width, target.height);
    x11::setPositionHints(display, window, target.x, target.y, target.width, target.height);
    x11::moveResizeWindow(display, window, target);
    if (_onTop)
        x11::setNetWMState(display, window, "_NET_WM_STATE_ABOVE", true);
    if (_visible)
        showWindow(true, true);
}

void RenderSurface::setWindow(HWND window)
{
    if (_started)
        return;
    _hostWindow = window;
    _ownWindow = window ? 0 : 1;
}

void RenderSurface::getScreenSize(int& width, int& height) const
{
    {
        std::lock_guard<std::mutex> lock(_rectLock);
        width = _screenWidth;
        height = _screenHeight;
    }
    if (_started || !x11::display())
        return;
    x11::Rect root = x11::rootRect(x11::display());
    width = root.width;
    height = root.height;
}

void RenderSurface::setVisualChooser(VisualChooser* chooser)
{
    if (!_started)
        _visualChooser = chooser;
}

void RenderSurface::updateWindowRect()
{
    x11::Rect rect;
    if (!x11::windowGeometry(_connection.display(), _window.load(), !_ownWindow, rect))
        return;
    rect.width = std::max(1, rect.width);
    rect.height = std::max(1, rect.height);
    {
        std::lock_guard<std::mutex> lock(_rectLock);
        _windowRect = rect;
        if (!_fullscreen.load())
            _requestedWindowRect = rect;
    }
    _inputHandler->setWindowSize(rect.width, rect.height);
}

} // namespace Producer
