#include "core/QuvTempGLWindow.h"

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"

namespace {

const int kConfigAttributes[] = {
    quv::glx::kXRenderable, 1,
    quv::glx::kDrawableType, quv::glx::kWindowBit,
    quv::glx::kRenderType, quv::glx::kRGBABit,
    quv::glx::kDoubleBuffer, 1,
    quv::glx::kRedSize, 8,
    quv::glx::kGreenSize, 8,
    quv::glx::kBlueSize, 8,
    quv::glx::kDepthSize, 24,
    quv::glx::kNone,
};

const int kCompatibilityContextAttributes[] = {
    quv::glx::kContextProfileMask, quv::glx::kContextCompatibilityProfileBit,
    quv::glx::kNone,
};

} // namespace

QuvTempGLWindow::QuvTempGLWindow()
{
    create(quv::x11::display());
}

QuvTempGLWindow::QuvTempGLWindow(quv::glx::Display* display)
{
    create(display);
}

QuvTempGLWindow::~QuvTempGLWindow()
{
    release();
}

void QuvTempGLWindow::create(quv::glx::Display* display)
{
    _display = display;
    if (!_display)
        return;
    bool made = chooseConfig();
    if (made)
    {
        _window = quv::glx::createWindow(_display, _config, 0, 0, getWidth(), getHeight());
        made = _window.id != 0 && createContext() && makeCurrent();
    }
    if (!made)
    {
        release();
        _display = nullptr;
    }
}

bool QuvTempGLWindow::chooseConfig()
{
    const quv::glx::Functions& glx = quv::glx::functions();
    int count = 0;
    quv::glx::FBConfig* configs =
        glx.chooseFBConfig(_display, quv::x11::defaultScreen(_display), kConfigAttributes, &count);
    if (configs && count > 0)
        _config = configs[0];
    glx.freeList(configs);
    return _config != nullptr;
}

bool QuvTempGLWindow::createContext()
{
    QuvGLXExtensions extensions(_display, quv::x11::defaultScreen(_display));
    quv::x11::ErrorTrap trap(_display);
    // A context without attributes is a compatibility context too, on drivers
    // that cannot be asked by profile.
    if (extensions.has(QuvGLXExtensions::CreateContext))
        _context = extensions.glXCreateContextAttribsARB(_display, _config, nullptr, 1, kCompatibilityContextAttributes);
    else
        _context = quv::glx::functions().createNewContext(_display, _config, quv::glx::kRGBAType, nullptr, true);
    if (trap.caught() && _context)
    {
        quv::glx::functions().destroyContext(_display, _context);
        _context = nullptr;
    }
    return _context != nullptr;
}

bool QuvTempGLWindow::makeCurrent() const
{
    return _context && quv::makeCurrentWithRetry(_display, _window.id, _context);
}

bool QuvTempGLWindow::map() const
{
    return quv::glx::mapWindow(_display, _window.id);
}

void QuvTempGLWindow::release()
{
    if (_context)
    {
        if (quv::glx::functions().getCurrentContext() == _context)
            quv::makeCurrentWithRetry(_display, 0, nullptr);
        quv::glx::functions().destroyContext(_display, _context);
        _context = nullptr;
    }
    quv::glx::destroyWindow(_display, _window);
    _config = nullptr;
}
