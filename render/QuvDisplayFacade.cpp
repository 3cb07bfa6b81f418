#include "core/Quv.h"

#include "core/GLXHelpers.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "core/QuvYieldManager.h"
#include "render/QuvMonitorList.h"
#include "render/QuvScreenCaptureManager.h"
#include "render/QuvViewer.h"

namespace {

QuvEngineState& state() { return QuvEngineState::get(); }

Producer::RenderSurface* surface()
{
    QuvViewer* viewer = state().viewer.get();
    return viewer ? viewer->getRenderSurface() : nullptr;
}

bool realized() { return state().viewer.valid() && state().viewer->isRealized(); }

// The monitor whose rectangle holds (or is nearest to) the middle of a rectangle.
const QuvMonitorRecord* monitorNear(int x, int y, int width, int height)
{
    return QuvMonitorList::get().nearest(x + width / 2, y + height / 2);
}

QuvScreenCaptureManager& captureManager()
{
    osg::ref_ptr<QuvScreenCaptureManager>& manager = state().screenCaptureManager;
    if (!manager.valid())
        manager = new QuvScreenCaptureManager;
    return *manager;
}

} // namespace

void Quv::Mouse_SetVisible(int visible)
{
    if (Context_IsController() && surface())
        surface()->setCursorMode(visible);
}

void Quv::Mouse_SetTrap(int trap)
{
    Producer::RenderSurface* window = surface();
    if (!Context_IsController() || !window)
        return;
    window->setMouseTrap(trap == -1 ? !window->getMouseTrap() : trap != 0);
}

// Stand-in: the built-in mouse navigator's speed factors are not built yet.
void Quv::Mouse_SetScale(float, float) {}

void Quv::Mouse_GetPos(float& x, float& y, int mode, bool fromSystem)
{
    x = y = 0.0f;
    const QuvViewer* viewer = state().viewer.get();
    if (!viewer)
        return;
    int px = 0, py = 0;
    switch (mode)
    {
    case 0: viewer->getMousePosition(x, y, fromSystem); return;
    case 1: viewer->getMousePixelPosition(px, py, fromSystem); break;
    case 2: viewer->getMouseDesktopPosition(px, py); break;
    case 4: viewer->getMouseMotion(px, py); break;
    default: return;
    }
    x = static_cast<float>(px);
    y = static_cast<float>(py);
}

void Quv::Mouse_SetAutoHideDelay(double seconds)
{
    if (Context_IsController() && surface())
        surface()->setAutoHideDelay(seconds);
}

void Quv::Display_SetWindow(unsigned long window)
{
    if (Context_IsController() && !realized())
        state().mainWindow = window;
}

unsigned long Quv::Display_GetWindow() { return state().mainWindow; }

void Quv::Display_SetTitle(const char* title)
{
    state().mainWindowTitle = title ? title : "";
    if (Producer::RenderSurface* window = surface())
        window->setWindowName(state().mainWindowTitle);
}

void Quv::Display_SetFullscreen(int mode)
{
    Producer::RenderSurface* window = surface();
    if (!Context_IsController() || !window)
        return;
    const bool on = mode == -1 ? !window->isFullscreen() : mode != 0;
    state().fullscreen = on;
    if (!realized())
    {
        window->setFullscreen(on);
        return;
    }
    QuvYieldScope yield;
    if (on && state().followWindowMonitor)
    {
        int x = 0, y = 0, width = 0, height = 0;
        window->getWindowRectangle(x, y, width, height);
        QuvMonitorList::get().enumerateMonitorRecords();
        if (const QuvMonitorRecord* monitor = monitorNear(x, y, width, height))
            window->setFullscreenRectangle(monitor->left, monitor->top, monitor->right - monitor->left,
                                           monitor->bottom - monitor->top);
    }
    window->setFullscreen(on);
}

void Quv::Display_SetFullscreenRectangle(int x, int y, int width, int height)
{
    if (!Context_IsController())
        return;
    QuvEngineState& s = state();
    s.followWindowMonitor = false;
    if (!realized())
    {
        s.options->setInt("quv.fullscreen.x", x);
        s.options->setInt("quv.fullscreen.y", y);
        s.options->setInt("quv.fullscreen.width", width);
        s.options->setInt("quv.fullscreen.height", height);
        return;
    }
    QuvYieldScope yield;
    surface()->setFullscreenRectangle(x, y, width, height);
}

void Quv::Display_SetFullscreenMonitor(int monitor)
{
    if (!Context_IsController())
        return;
    QuvEngineState& s = state();
    s.followWindowMonitor = false;
    const QuvMonitorList& monitors = QuvMonitorList::get();
    const QuvMonitorRecord* chosen = nullptr;
    if (monitor == -1)
    {
        if (!realized())
        {
            QuvOptions& options = *s.options;
            chosen = monitorNear(options.getInt("quv.window.x", 0), options.getInt("quv.window.y", 0),
                                 options.getInt("quv.window.width", 800), options.getInt("quv.window.height", 600));
            if (chosen)
                Display_SetFullscreenRectangle(chosen->left, chosen->top, chosen->right - chosen->left,
                                               chosen->bottom - chosen->top);
        }
        s.followWindowMonitor = true;
    }
    else if (monitor == 0)
    {
        s.fullscreenOriginX = s.fullscreenOriginY = 0;
        const quv::x11::Rect& screen = monitors.virtualScreen();
        Display_SetFullscreenRectangle(screen.x, screen.y, screen.width, screen.height);
    }
    else
    {
        chosen = monitor == -2 ? monitors.findPrimary() : monitor > 0 ? monitors.findNumber(monitor) : nullptr;
        if (!chosen)
            return;
        s.fullscreenOriginX = chosen->left;
        s.fullscreenOriginY = chosen->top;
        Display_SetFullscreenRectangle(chosen->left, chosen->top, chosen->right - chosen->left,
                                       chosen->bottom - chosen->top);
    }
    s.options->setInt("quv.fullscreen.monitor", monitor);
}

void Quv::Display_SetVerticalSync(int interval)
{
    state().verticalSync = interval;
    if (realized())
        quv::setSwapInterval(interval);
}

void Quv::Display_ScreenCaptureToFile(const char* file, int flags)
{
    if (file)
        captureManager().addFileCapture(file, flags);
}

void Quv::Display_ScreenCaptureToTexture(int texture, int kind, int flags)
{
    if (QuvTexture* target = Tex_Get(texture, kind))
        captureManager().addTextureCapture(target, flags);
}

// Stand-in: the screen recorder is not built yet.
bool Quv::Display_GetRecording() { return false; }
// Stand-in: the HTML viewer is not built yet.
void Quv::Display_HideHTML() {}
