#pragma once
// A throw-away GL context: an unmapped 100 x 100 window on the shared X
// connection with a compatibility-profile context made current on it. Code
// that needs GL before the engine's window exists, and the tests that draw,
// use one. Pixels of an unmapped window are undefined: `map` it before
// reading them back.

#include "platform/gl/GLX.h"

class QuvTempGLWindow
{
public:
    // Creates the window and context on the shared connection and makes the
    // context current; without a display, or when a step fails, everything
    // made so far is released and `hasContext` is false.
    QuvTempGLWindow();
    // Same on the given connection (null: nothing is created).
    explicit QuvTempGLWindow(quv::glx::Display* display);
    // Releases the context if it is current, then destroys context and window.
    ~QuvTempGLWindow();
    QuvTempGLWindow(const QuvTempGLWindow&) = delete;
    QuvTempGLWindow& operator=(const QuvTempGLWindow&) = delete;

    // True when the context exists (it was made current at construction).
    bool hasContext() const { return _context != nullptr; }
    // The connection; null when nothing was created.
    quv::glx::Display* getDisplay() const { return _display; }
    // The window; 0 when none was created.
    quv::glx::Drawable getWindow() const { return _window.id; }
    // The GL context; null on failure.
    quv::glx::Context getContext() const { return _context; }
    // Makes the context current again; false without a context or when GLX refuses.
    bool makeCurrent() const;
    // Maps the window and waits until it is viewable; false without a window or on time-out.
    bool map() const;
    // Window size in pixels (100 x 100).
    static int getWidth() { return 100; }
    static int getHeight() { return 100; }

private:
    void create(quv::glx::Display* display);
    bool chooseConfig();
    bool createContext();
    void release();

    quv::glx::Display* _display = nullptr;
    quv::glx::FBConfig _config = nullptr;
    quv::glx::Window _window;
    quv::glx::Context _context = nullptr;
};
