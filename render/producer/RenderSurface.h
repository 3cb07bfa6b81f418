#pragma once
// Producer::RenderSurface: the engine's one native window with its one GL
// context, owned by the viewer.
//
// By default the surface makes a top-level X window on a thread of its own
// (which may run only on the processors of the thread that starts it): the
// window thread opens a connection of its own, makes the window, passes
// the two-party start barrier and then runs the message loop, where the
// window procedure (handleMessage) feeds the input handler. The frame-buffer
// configuration and the GLX context are chosen and made on the shared
// connection; after the barrier the main thread makes the context current
// and does all drawing and swapping there. Work that must happen on the
// window thread (cursor, pointer confinement, auto-hide) posts itself there
// as the private messages 0x401 (update cursor), 0x402 (apply the trap),
// 0x403 (auto-hide check) and 0x404 (a task of runOnWindowThread).
//
// Alternatively the host hands in its own window (setWindow before start).
// X cannot take over another client's window procedure, so the GL window is
// then made as a child filling the host's window and following its size, on
// a connection of the main thread, with no window thread: pumpMessages,
// called once per frame, runs the window procedure there.
//
// What Windows does and X cannot:
//  - GPU affinity: never available ("** WARNING: GPU affinity not supported
//    by graphics driver" when "quv.display.gpu_affinity" asks for it).
//  - NV swap groups: only with GLX_NV_swap_group, which Mesa lacks ("** WARNING:
//    Swap group is not supported by your graphics driver").
//  - Quad-buffer stereo: Mesa's software renderer has no stereo
//    configuration; the viewer warns and draws mono.
//  - The modal size/move loop: X has none, so isSizing stays false.
//  - Caption hit tests: a window manager's frame counts as outside the
//    window, so a trap asked for while the pointer is there waits until the
//    pointer enters the client area.
//  - WM_ENDSESSION: never arrives.
//  - The system's double-click settings: fixed at 500 ms and 4 pixels.
//  - The window icon resource: none.
//  - Cursor hit tests: a window's X cursor shows exactly while the pointer is
//    over its client area, so the cursor is always set on the window.
//  - Mouse capture: X grabs the pointer implicitly while a button is held.
//
// Threads: setters run on the main thread; the window procedure, the
// cursor, trap and timer work on the window thread. Values both read are
// atomics or kept under the rectangle lock.

#include "events/QuvInputHandler.h"
#include "platform/gl/GLX.h"
#include "platform/win/WinTypes.h"
#include "platform/x11/WindowConnection.h"
#include "platform/x11/WindowProperties.h"
#include "render/producer/Referenced.h"
#include "render/producer/VisualChooser.h"

#include <OpenThreads/Barrier>
#include <OpenThreads/Thread>
#include <osg/ref_ptr>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Producer {

class RenderSurface : public Referenced
{
public:
    // Private window messages handled on the window thread.
    static constexpr quv::win::UINT kUpdateCursorMessage = 0x401;
    static constexpr quv::win::UINT kApplyTrapMessage = 0x402;
    static constexpr quv::win::UINT kAutoHideMessage = 0x403;
    // Runs the tasks handed to runOnWindowThread.
    static constexpr quv::win::UINT kRunTaskMessage = 0x404;
    // The auto-hide timer's id.
    static constexpr unsigned kAutoHideTimer = 1;

    // Unrealized, with its own input handler (enabled; the viewer disables it
    // until its render loop begins).
    RenderSurface();

    // Swaps the back buffer to the window; nothing while not realized.
    virtual void swapBuffers();
    // Makes the window and the context on the calling thread (the window
    // thread, or the main thread for the host's window); false after printing
    // the cause.
    virtual bool realizeWindow();
    // Asks the window to close: WM_CLOSE to the window thread (the host's
    // window: the GL window is taken out at once). Nothing while not realized.
    virtual void close();

    // ---- Life cycle -------------------------------------------------------

    // Creates the window and context once (on the window thread, waiting for
    // it) and makes the context current on the calling thread; true when
    // realized. Joins the NV swap group that "quv.display.swap_group" names.
    bool start();
    // Makes the context current on the calling thread; false, printing
    // "Failed to set OpenGL context.", when that fails.
    bool makeCurrent();
    // close, then waitUntilClosed.
    void closeAndWait();
    // Waits until the window thread has ended (at once without one; the
    // host's window runs the tasks still waiting on this thread instead).
    void waitUntilClosed();
    // Host's window: runs the window procedure for what arrived. Nothing with
    // a window thread.
    void pumpMessages();
    // Work for the thread that owns the window, with that thread's connection.
    using WindowTask = std::function<void(quv::x11::WindowConnection&)>;
    // Any thread: runs the task on the window thread (for the host's window at
    // the next pumpMessages), in the order given; tasks still waiting when the
    // window closes run before its connection does. False, with the task
    // dropped unrun, while there is no window.
    bool runOnWindowThread(WindowTask task);
    // Whether the window and the context exist (false again once closed).
    bool isRealized() const { return _realized.load(); }
    // Suspends or resumes the screen saver as "quv.prevent_screensaver" says
    // (start applies it; the viewer again whenever the option changes).
    void applyScreenSaverOption();

    // ---- Window settings ------------------------------------------------------

    // The title (UTF-8), applied at once to an existing window.
    void setWindowName(const std::string& name);
    const std::string& getWindowName() const { return _windowName; }
    // The client size (at least 1 each; -1 before the window exists).
    void getWindowSize(int& width, int& height) const;
    // Outer position on the desktop (a child's client position in its
    // parent) and client size of the window as it is.
    void getWindowRectangle(int& x, int& y, int& width, int& height) const;
    // Where the window goes when not fullscreen (outer position, client
    // size); takes effect at realize or when leaving fullscreen.
    void setWindowRectangle(int x, int y, int width, int height);
    void getRequestedWindowRectangle(int& x, int& y, int& width, int& height) const;
    // The outer rectangle used in fullscreen; a width or height of -1 becomes
    // the virtual screen's at realize. While fullscreen, the window moves to it.
    void setFullscreenRectangle(int x, int y, int width, int height);
    void getFullscreenRectangle(int& x, int& y, int& width, int& height) const;
    // 0 no frame, 1 resizable, 2 fixed; -1 toggles (a frame becomes none,
    // none becomes resizable); other values are ignored.
    void setBorder(int mode);
    int getBorder() const { return _borderMode; }
    // Keeps the window above others; -1 toggles, other values count as bools.
    void setOnTop(int onTop);
    int getOnTop() const { return _onTop; }
    // The window's icon images, smallest first; only while realized.
    void setIcons(const std::vector<quv::x11::IconImage>& icons);
    // Shows or hides the window.
    void setVisible(bool visible);
    bool getVisible() const { return _visible; }
    // Moves the window (outer position); only while realized.
    void setWindowPosition(int x, int y);
    // Resizes the client area; only while realized.
    void setWindowSize(int width, int height);
    // Fullscreen on the fullscreen rectangle, or back to the requested
    // rectangle; before realize only the flag is stored; a child window is
    // left alone.
    void setFullscreen(bool on);
    bool isFullscreen() const { return _fullscreen.load(); }
    // The host's window to draw into; ignored once started. 0 goes back to a
    // window of the surface's own.
    void setWindow(quv::win::HWND window);
    // The GL window; 0 before realize.
    quv::win::HWND getWindow() const { return _window.load(); }
    // The host's window handed in; 0 when the surface owns its window.
    quv::win::HWND getHostWindow() const { return _hostWindow; }
    // The virtual screen's size: read at realize, before that at call time
    // (-1, -1 without a display).
    void getScreenSize(int& width, int& height) const;
    // The user is dragging the window's frame (never on X).
    bool isSizing() const { return _sizing.load(); }

    // ---- Cursor and pointer ---------------------------------------------------

    // 0 hidden, 1 shown, 2 hidden after the auto-hide delay without mouse
    // activity; -1 toggles (0 becomes 1, 1 and 2 become 0); an unchanged or
    // out-of-range mode is ignored.
    void setCursorMode(int mode);
    int getCursorMode() const { return _cursorMode.load(); }
    // Seconds without mouse activity before the cursor hides in mode 2
    // (negative becomes 0; an unchanged value is ignored).
    void setAutoHideDelay(double seconds);
    double getAutoHideDelay() const { return _autoHideDelay.load(); }
    // Confines the pointer to the client area.
    void setMouseTrap(bool on);
    bool getMouseTrap() const { return _mouseTrap.load(); }
    // The X cursor shown over the client area (0: the standard arrow).
    void setCursor(unsigned long cursor);
    unsigned long getCursor() const { return _cursor.load(); }
    // Whether the cursor is currently shown.
    bool isCursorShown() const { return _cursorShown.load(); }

    // ---- Context and pixel format ---------------------------------------------

    // The chooser the viewer filled; setting it is ignored once started.
    void setVisualChooser(VisualChooser* chooser);
    VisualChooser* getVisualChooser() const { return _visualChooser.get(); }
    // The chosen configuration's descriptor; null before the choice.
    const PixelFormatDescriptor* getVisualInfo() const { return _hasDescriptor ? &_descriptor : nullptr; }
    // GLX_FBCONFIG_ID of the chosen configuration; 0 before the choice.
    int getPixelFormat() const { return _pixelFormat; }
    // The GL context; null before realize.
    quv::glx::Context getRenderingContext() const { return _renderingContext; }
    // The input handler fed by the window procedure; never null.
    QuvInputHandler* getInputHandler() const { return _inputHandler.get(); }
    // The operating system's id of the thread that owns the window; 0 before.
    std::int64_t getWindowThreadId() const { return _windowThreadId.load(); }
    // Whether the window thread runs its message loop (or is still starting).
    bool isWindowThreadRunning() const { return _thread.isRunning(); }

    // ---- Window procedure (window thread) --------------------------------------

    // The per-surface handling of one message.
    quv::win::LRESULT handleMessage(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                    quv::win::LPARAM lParam);
    // Shows the current or the hidden cursor over the client area.
    void updateCursor();
    // Restarts the auto-hide timer (seconds > 0), cancels it (< 0) or checks at
    // once (0).
    void setAutoHideTimer(double seconds);
    // Records mouse activity; in mode 2 shows the cursor and restarts the timer.
    void noteMouseActivity();
    // Hides the cursor when the delay has passed without mouse activity.
    void autoHideTick();
    // Confines the pointer, releases it, or defers until the pointer is over
    // the client area.
    void applyMouseTrap();

    // The surface of a live window; null for any other.
    static RenderSurface* findSurface(quv::win::HWND window);

protected:
    // closeAndWait, then releases the context, the input handler and the chooser.
    ~RenderSurface() override;

private:
    class WindowThread : public OpenThreads::Thread
    {
    public:
        explicit WindowThread(RenderSurface& surface) : _surface(surface) {}
        void run() override { _surface.runWindowThread(); }

    private:
        RenderSurface& _surface;
    };

    friend quv::win::LRESULT surfaceWindowProc(quv::win::HWND, quv::win::UINT, quv::win::WPARAM, quv::win::LPARAM);

    void runWindowThread();
    bool openConnection();
    bool choosePixelFormat();
    bool createWindow();
    bool createContext();
    void showCreatedWindow();
    void releaseWindow();
    void printError(const char* message, const quv::x11::SystemError& cause) const;
    void applyGPUAffinity();
    void joinSwapGroup();
    void updateWindowRect();
    void applyBorder();
    void applyOnTop();
    void showWindow(bool show, bool activate);
    quv::x11::Rect fullscreenTarget() const;
    quv::x11::Rect windowedTarget() const;
    bool onWindowThread() const;
    void post(quv::win::UINT message);
    // Runs the waiting tasks of runOnWindowThread (window thread).
    void runWindowTasks();
    void enterWindow();
    void forgetWindow(quv::win::HWND window);
    quv::win::LRESULT defaultHandling(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                      quv::win::LPARAM lParam);
    quv::win::LRESULT destroyed(quv::win::HWND window, bool external);
    void mouseMove(quv::win::LPARAM lParam, double time);
    void rawInput(quv::win::LPARAM lParam, double time);
    void captureChanged(quv::win::HWND window, quv::win::LPARAM lParam, double time);
    void keyMessage(quv::win::WPARAM wParam, quv::win::LPARAM lParam, bool down, double time);
    void typedCharacter(quv::win::WPARAM wParam, double time);
    void activateApp(bool active);

    mutable std::mutex _rectLock; // the rectangles, written by both threads
    quv::x11::Rect _windowRect{0, 0, -1, -1};
    quv::x11::Rect _requestedWindowRect{0, 0, 800, 600};
    quv::x11::Rect _fullscreenRect{0, 0, -1, -1};
    int _screenWidth = -1, _screenHeight = -1;
    std::atomic<quv::win::HWND> _window{0};
    std::atomic<bool> _realized{false};
    osg::ref_ptr<VisualChooser> _visualChooser;
    PixelFormatDescriptor _descriptor;
    bool _hasDescriptor = false;
    int _pixelFormat = 0;
    quv::glx::FBConfig _config = nullptr;
    quv::glx::Context _renderingContext = nullptr;
    std::atomic<int> _cursorMode{1};
    double _lastMouseActivity = 0.0;
    std::atomic<double> _autoHideDelay{2.0};
    std::atomic<bool> _cursorShown{true};
    std::atomic<bool> _mouseTrap{false};
    std::atomic<unsigned long> _cursor{0};
    std::string _windowName = "Quvane";
    std::atomic<bool> _fullscreen{false};
    bool _visible = true;
    int _borderMode = 1;
    int _onTop = 0;
    osg::ref_ptr<QuvInputHandler> _inputHandler;
    OpenThreads::Barrier _startBarrier{2};
    bool _inSizeMove = false;
    std::atomic<bool> _sizing{false};
    bool _trapPending = false;
    bool _trapApplied = false;
    bool _rawRelativeMotion = true;
    int _ownWindow = 1;
    std::atomic<std::int64_t> _windowThreadId{0};
    std::int64_t _lastMouseMoveParam = -1;
    quv::win::HWND _hostWindow = 0;
    bool _started = false;
    bool _threadJoinable = false; // the window thread started and was not joined yet
    bool _screenSaverSuspended = false;

    std::mutex _taskLock; // guards the tasks: any thread adds, the window thread runs
    std::deque<WindowTask> _tasks;

    quv::x11::WindowConnection _connection;
    mutable WindowThread _thread{*this}; // OpenThreads asks whether it runs through a non-const call
};

// The window procedure of every surface window: finds the surface of the
// window and lets it handle the message; unknown windows get the default
// handling.
quv::win::LRESULT surfaceWindowProc(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                    quv::win::LPARAM lParam);

} // namespace Producer
