#include "core/Quv.h"

#include "core/FiniteArguments.h"
#include "core/GLXHelpers.h"
#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "core/Win32Helpers.h"
#include "gui/QuvDefaultMouseNavigator.h"
#include "gui/QuvFrameRate.h"
#include "gui/QuvHtmlViewerLink.h"
#include "media/QuvAVIRecorder.h"
#include "platform/Encoding.h"
#include "platform/StringUtils.h"
#include "render/QuvMonitorList.h"
#include "render/QuvScreenCaptureManager.h"
#include "render/QuvViewManager.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/producer/Keyboard.h"

#include <osg/Notify>
#include <osg/PolygonMode>
#include <osgDB/FileUtils>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

namespace {

Producer::RenderSurface* surface()
{
    QuvViewer* viewer = engineState().viewer.get();
    return viewer ? viewer->getRenderSurface() : nullptr;
}

bool realized() { return engineState().viewer.valid() && engineState().viewer->isRealized(); }

// The monitor whose rectangle holds (or is nearest to) the middle of a rectangle.
const QuvMonitorRecord* monitorNear(int x, int y, int width, int height)
{
    return QuvMonitorList::get().nearest(x + width / 2, y + height / 2);
}

QuvScreenCaptureManager& captureManager()
{
    osg::ref_ptr<QuvScreenCaptureManager>& manager = engineState().screenCaptureManager;
    if (!manager.valid())
        manager = new QuvScreenCaptureManager;
    return *manager;
}

// -1 toggles the flag; other values set it to value != 0.
bool toggledOr(bool current, int value) { return value == -1 ? !current : value != 0; }

const char* const kRecordingSuffix = " - *** RECORDING ***";

// The current context's navigator when it is the built-in one; null otherwise.
QuvDefaultMouseNavigator* builtInNavigator()
{
    return dynamic_cast<QuvDefaultMouseNavigator*>(engineState().context().navigator.get());
}

QuvViewManager* viewManager() { return engineState().context().viewManager.get(); }

// f(surface), when there is one.
//
// No member here opens the yield bracket: the window's changes are requests
// to the X server sent from the calling thread, which wait for no window
// thread, and a script thread let in meanwhile could change the same window
// or the engine's state half way through.
template <class F>
void onSurface(F&& f)
{
    if (Producer::RenderSurface* window = surface())
        f(*window);
}

// The start-up options a window member reads before the window exists.
void readOptionPair(const char* first, const char* second, int firstDefault, int secondDefault, int& a, int& b)
{
    a = engineState().options->getInt(first, firstDefault);
    b = engineState().options->getInt(second, secondDefault);
}

void storeOptionPair(const char* first, const char* second, int a, int b)
{
    engineState().options->setInt(first, a);
    engineState().options->setInt(second, b);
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

void Quv::Mouse_SetScale(float x, float y)
{
    if (QuvDefaultMouseNavigator* navigator = builtInNavigator())
        navigator->setSpeedFactors(x, y);
}

void Quv::Mouse_GetScale(float& x, float& y)
{
    x = y = 1.0f;
    if (QuvDefaultMouseNavigator* navigator = builtInNavigator())
        navigator->getSpeedFactors(x, y);
}

int Quv::Mouse_GetTrap() { return surface() && surface()->getMouseTrap() ? 1 : 0; }

int Quv::Mouse_GetVisible() { return surface() ? surface()->getCursorMode() : 1; }

void Quv::Mouse_SetCursor(unsigned long cursor)
{
    if (Context_IsController() && surface())
        surface()->setCursor(cursor);
}

unsigned long Quv::Mouse_GetCursor() { return surface() ? surface()->getCursor() : 0; }

double Quv::Mouse_GetAutoHideDelay() { return surface() ? surface()->getAutoHideDelay() : 2.0; }

unsigned Quv::Mouse_GetButtonState(bool fromSystem)
{
    const QuvViewer* viewer = engineState().viewer.get();
    return viewer ? viewer->getMouseButtonState(fromSystem) : 0u;
}

void Quv::Mouse_SetOverride(int value)
{
    if (QuvViewManager* manager = viewManager())
        manager->mouseOverride = toggledOr(manager->mouseOverride, value);
}

int Quv::Mouse_GetOverride()
{
    const QuvViewManager* manager = viewManager();
    return manager && manager->mouseOverride ? 1 : 0;
}

void Quv::Mouse_SetFocus(int window, int mode)
{
    QuvViewManager* manager = viewManager();
    QuvWindow* target = engineState().context().windows.get(window);
    if (!manager || !target)
        return;
    if (mode == 0 || (mode == -1 && manager->window.get() == target))
        manager->setWindow(nullptr);
    else
        manager->setWindow(target);
}

bool Quv::Key_IsDown(int key, bool fromSystem)
{
    const QuvViewer* viewer = engineState().viewer.get();
    return viewer && viewer->isKeyDown(key, fromSystem);
}

int Quv::Key_CharToCode(int symbol) { return Producer::Keyboard::instance()->charToCode(symbol); }

int Quv::Key_CodeToChar(int virtualKey) { return Producer::Keyboard::instance()->codeToChar(virtualKey); }

void Quv::Mouse_GetPos(float& x, float& y, int mode, bool fromSystem)
{
    x = y = 0.0f;
    const QuvViewer* viewer = engineState().viewer.get();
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
    if (!quv::acceptFinite("Mouse_SetAutoHideDelay", {seconds}))
        return;
    if (Context_IsController() && surface())
        surface()->setAutoHideDelay(seconds);
}

void Quv::Display_SetWindow(unsigned long window)
{
    if (Context_IsController() && !realized())
        engineState().mainWindow = window;
}

unsigned long Quv::Display_GetWindow() { return engineState().mainWindow; }

void Quv::Display_Activate()
{
    if (!engineState().mainWindow)
        return;
    quv::activateWindow(engineState().mainWindow);
}

void Quv::Display_SetTitle(const char* title)
{
    QuvEngineState& s = engineState();
    s.mainWindowTitle = title ? title : "";
    Producer::RenderSurface* window = surface();
    if (!window)
        return;
    const std::string shown = Display_GetRecording() ? s.mainWindowTitle + kRecordingSuffix : s.mainWindowTitle;
    window->setWindowName(shown);
}

std::string Quv::Display_GetTitle() { return engineState().mainWindowTitle; }

void Quv::Display_GetSize(int& width, int& height)
{
    if (realized())
    {
        surface()->getWindowSize(width, height);
        return;
    }
    readOptionPair("quv.window.width", "quv.window.height", 800, 600, width, height);
}

void Quv::Display_SetSize(int width, int height)
{
    if (!Context_IsController())
        return;
    if (!realized())
    {
        storeOptionPair("quv.window.width", "quv.window.height", width, height);
        return;
    }
    if (width < 0 || height < 0)
    {
        Display_SetFullscreen(1);
        return;
    }
    Display_SetFullscreen(0);
    surface()->setWindowSize(width, height);
}

void Quv::Display_GetPos(int& x, int& y)
{
    if (realized())
    {
        int width = 0, height = 0;
        surface()->getWindowRectangle(x, y, width, height);
        return;
    }
    readOptionPair("quv.window.x", "quv.window.y", 0, 0, x, y);
}

void Quv::Display_SetPos(int x, int y)
{
    if (!Context_IsController())
        return;
    if (!realized())
    {
        storeOptionPair("quv.window.x", "quv.window.y", x, y);
        return;
    }
    surface()->setWindowPosition(x, y);
}

bool Quv::Display_GetFullscreen() { return surface() && surface()->isFullscreen(); }

void Quv::Display_GetFullscreenRectangle(int& x, int& y, int& width, int& height)
{
    if (realized())
    {
        surface()->getFullscreenRectangle(x, y, width, height);
        return;
    }
    const QuvOptions& options = *engineState().options;
    x = options.getInt("quv.fullscreen.x", 0);
    y = options.getInt("quv.fullscreen.y", 0);
    width = options.getInt("quv.fullscreen.width", 0);
    height = options.getInt("quv.fullscreen.height", 0);
}

int Quv::Display_GetFullscreenMonitor() { return engineState().options->getInt("quv.fullscreen.monitor", 0); }

void Quv::Display_SetFullscreenMonitor(const char* name)
{
    if (!Context_IsController() || !name)
        return;
    const std::u16string wanted = quv::toLower(quv::toWide(name));
    for (const QuvMonitorRecord& record : QuvMonitorList::get().records())
        if (quv::toLower(record.name).find(wanted) != std::u16string::npos)
        {
            Display_SetFullscreenMonitor(record.number);
            return;
        }
}

void Quv::Display_SetBorder(int mode)
{
    if (Context_IsController())
        onSurface([mode](Producer::RenderSurface& window) { window.setBorder(mode); });
}

int Quv::Display_GetBorder() { return surface() ? surface()->getBorder() : 1; }

void Quv::Display_SetFloat(int onTop)
{
    if (Context_IsController())
        onSurface([onTop](Producer::RenderSurface& window) { window.setOnTop(onTop); });
}

int Quv::Display_GetFloat() { return surface() ? surface()->getOnTop() : 0; }

int Quv::Display_SetFramerate(int mode)
{
    QuvEngineState& s = engineState();
    if (!s.frameRate)
        s.frameRate = new QuvFrameRate(s.viewer.valid() ? s.viewer->getState() : nullptr);
    const int current = s.frameRate->getMode();
    if (mode != -1)
        s.frameRate->setMode(mode);
    else if (current >= 0 && current <= 2)
        s.frameRate->setMode((current + 1) % 3);
    Stats_UpdateEnabled();
    return s.frameRate->getMode();
}

int Quv::Display_GetFramerate() { return engineState().frameRate ? engineState().frameRate->getMode() : 0; }

int Quv::Display_SetDrawMode(int mode)
{
    osg::StateSet* global = engineState().viewer->getGlobalStateSet();
    auto* polygon = dynamic_cast<osg::PolygonMode*>(global->getAttribute(osg::StateAttribute::POLYGONMODE));
    if (!polygon)
    {
        polygon = new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL);
        global->setAttribute(polygon);
    }
    if (mode == -1)
    {
        const osg::PolygonMode::Mode current = polygon->getMode(osg::PolygonMode::FRONT_AND_BACK);
        mode = current == osg::PolygonMode::FILL ? 1 : current == osg::PolygonMode::LINE ? 2 : 3;
    }
    switch (mode)
    {
    case 1: polygon->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE); break;
    case 2: polygon->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::POINT); break;
    case 3: global->removeAttribute(osg::StateAttribute::POLYGONMODE); break;
    default: break;
    }
    return mode;
}

int Quv::Display_GetDrawMode()
{
    const auto* polygon = dynamic_cast<const osg::PolygonMode*>(
        engineState().viewer->getGlobalStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE));
    if (!polygon)
        return 3;
    switch (polygon->getMode(osg::PolygonMode::FRONT_AND_BACK))
    {
    case osg::PolygonMode::LINE: return 1;
    case osg::PolygonMode::POINT: return 2;
    default: return 3;
    }
}

int Quv::Display_SelectWindow(float x, float y, int pixels)
{
    // Walked from the window drawn last, which is on top.
    const auto& order = engineState().context().windowOrder;
    for (auto entry = std::make_reverse_iterator(order.end()); entry != std::make_reverse_iterator(order.begin());
         ++entry)
    {
        QuvWindow& window = *entry->object;
        float wx = 0.0f, wy = 0.0f;
        if (window.GetVisible(0) && window.DisplayToWindow(x, y, wx, wy, pixels, 3))
            return window.GetID();
    }
    return -1;
}

int Quv::Display_SelectWindow()
{
    float x = 0.0f, y = 0.0f;
    if (const QuvViewer* viewer = engineState().viewer.get())
        viewer->getMousePosition(x, y, false);
    return Display_SelectWindow(x, y, 0);
}

void Quv::Display_SetFullscreen(int mode)
{
    Producer::RenderSurface* window = surface();
    if (!Context_IsController() || !window)
        return;
    const bool on = mode == -1 ? !window->isFullscreen() : mode != 0;
    engineState().fullscreen = on;
    if (!realized())
    {
        window->setFullscreen(on);
        return;
    }
    if (on && engineState().followWindowMonitor)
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
    QuvEngineState& s = engineState();
    s.followWindowMonitor = false;
    if (!realized())
    {
        s.options->setInt("quv.fullscreen.x", x);
        s.options->setInt("quv.fullscreen.y", y);
        s.options->setInt("quv.fullscreen.width", width);
        s.options->setInt("quv.fullscreen.height", height);
        return;
    }
    surface()->setFullscreenRectangle(x, y, width, height);
}

void Quv::Display_SetFullscreenMonitor(int monitor)
{
    if (!Context_IsController())
        return;
    QuvEngineState& s = engineState();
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
    engineState().verticalSync = interval;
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

void Quv::Display_StartRecording(const char* file)
{
    QuvEngineState& s = engineState();
    int width = s.lastWindowWidth, height = s.lastWindowHeight;
    if (width <= 0 || height <= 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot begin recording until window is initialized" << std::endl;
        return;
    }
    if (!s.recorder)
        s.recorder = new QuvAVIRecorder(s.mainWindow);
    const int maxWidth = Option_GetInt("quv.AVIRecorder.maxWidth", 640);
    const int maxHeight = Option_GetInt("quv.AVIRecorder.maxHeight", 480);
    if (width > maxWidth || height > maxHeight)
    {
        osg::notify(osg::WARN) << "** WARNING: Adjusting window to fit maximum recording size: " << maxWidth << "x"
                               << maxHeight << std::endl;
        width = std::min(width, maxWidth);
        height = std::min(height, maxHeight);
        Display_SetSize(width, height);
    }
    const float fps = Option_GetFloat("quv.AVIRecorder.fps", 30.0f);
    const std::string name = file ? file : "";
    s.recorder->plugin = Option_Get("quv.AVIRecorder.plugin", "");
    if (!s.recorder->start(name, fps, width, height))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed create video file: '" << name << "'" << std::endl;
        return;
    }
    osg::notify(osg::NOTICE) << "** NOTIFY: Recording movie '" << name << "' (" << width << "x" << height << ","
                             << fps << " fps)" << std::endl;
    Display_SetTitle(s.mainWindowTitle.c_str());
    s.recorder->drawCursor = Option_GetInt("quv.AVIRecorder.drawCursor", 0) != 0;
}

void Quv::Display_StopRecording()
{
    QuvEngineState& s = engineState();
    if (!s.recorder)
        return;
    s.recorder->stop();
    s.recorder = nullptr;
    const std::string title = s.mainWindowTitle;
    Display_SetTitle(title.c_str());
}

bool Quv::Display_GetRecording() { return engineState().recorder.valid() && engineState().recorder->isRecording(); }

// Other script threads run only while a command waits for the viewer's queue
// (QuvHtmlViewerLink.h): everything else here reads or changes the engine's state.
void Quv::Display_ShowHTML(const char* text, int flags)
{
    QuvEngineState& s = engineState();
    if (!s.mainWindow || !text)
        return;
    startHtmlViewer();
    std::string target = text;
    if (osgDB::fileExists(target))
    {
        // No length limit: a long path arrives whole.
        if (char* absolute = realpath(text, nullptr))
        {
            target = absolute;
            std::free(absolute);
        }
        QuvGlobalState::get().addCapturedResource(target);
    }
    htmlViewerNavigate(target);
    int clientWidth = 0, clientHeight = 0;
    Display_GetSize(clientWidth, clientHeight);
    int size[2];
    bool sized = s.options->getInts("quv.html.size", size, 2);
    if (!sized && (flags & 2))
    {
        size[0] = static_cast<int>(0.667f * static_cast<float>(clientWidth));
        size[1] = static_cast<int>(0.667f * static_cast<float>(clientHeight));
        sized = true;
    }
    if (sized)
    {
        htmlViewerSetSize(size[0], size[1]);
        s.htmlViewerWidth = size[0];
        s.htmlViewerHeight = size[1];
    }
    int position[2];
    bool placed = s.options->getInts("quv.html.pos", position, 2);
    if (!placed && (flags & 4))
    {
        // Centred with the size last sent, else the size bit 2 would give.
        const int width = s.htmlViewerWidth >= 0 ? s.htmlViewerWidth
                                                  : static_cast<int>(0.667f * static_cast<float>(clientWidth));
        const int height = s.htmlViewerHeight >= 0 ? s.htmlViewerHeight
                                                    : static_cast<int>(0.667f * static_cast<float>(clientHeight));
        position[0] = (clientWidth - width) / 2;
        position[1] = (clientHeight - height) / 2;
        placed = true;
    }
    if (placed)
        htmlViewerSetPosition(position[0], position[1]);
    htmlViewerShow((flags & 1) != 0, Option_GetInt("quv.html.allowEscape", 1) != 0,
                   Option_GetInt("quv.html.grabFocus", 0) != 0);
}

void Quv::Display_HideHTML() { htmlViewerHide(); }
