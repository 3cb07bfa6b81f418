#include "core/Quv.h"

#include "core/EventIds.h"
#include "core/GLXHelpers.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptionActions.h"
#include "core/QuvOptions.h"
#include "core/QuvYieldManager.h"
#include "effects/builtin/HardwareSkinningEffect.h"
#include "effects/textures/TextureImageLimits.h"
#include "events/QuvEventManager.h"
#include "gui/QuvDefaultKeyHandler.h"
#include "gui/QuvSplashScreenManager.h"
#include "gui/QuvStartupOptionsDialog.h"
#include "platform/x11/Monitors.h"
#include "render/QuvMonitorList.h"
#include "render/QuvRenderNode.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "scene/ThreadStates.h"

#include <osg/GL>
#include <osg/Notify>

#include <algorithm>
#include <string>

namespace {

// Init mode bits.
const unsigned kPrompt = 0x10;
const unsigned kFullscreen = 0x20;
const unsigned kStereo = 0x40;
const unsigned kTracker = 0x80;
const unsigned kOption1 = 0x100;
const unsigned kOption2 = 0x200;
const unsigned kNoKeyHandler = 0x1000;
const unsigned kQuadBuffer = 0x2000;
const unsigned kStencil = 0x4000;
const unsigned kRotated = 0x10000;
const unsigned kHMD = 0x80000;
const unsigned kStereoMask = 0x7a04f;
const unsigned kStencilModes = 0x1c003;
const unsigned kDialogBits = kHMD | kFullscreen | kStereo | kTracker | kOption1 | kOption2;

// GL queries published as options (named here; the GL header of the
// scene graph does not name them all).
const GLenum kMaxTextureSize = 0x0D33;
const GLenum kMax3DTextureSize = 0x8073;
const GLenum kMaxCubeMapTextureSize = 0x851C;
const GLenum kMaxTextureUnits = 0x84E2;
const GLenum kMaxTextureImageUnits = 0x8872;
const GLenum kMaxVertexTextureImageUnits = 0x8B4C;
const GLenum kMaxCombinedTextureImageUnits = 0x8B4D;
const GLenum kMaxColorAttachments = 0x8CDF;
const GLenum kMaxArrayTextureLayers = 0x88FF;
const GLenum kMaxVertexUniformVectors = 0x8DFB;
const GLenum kMaxVertexUniformComponents = 0x8B4A;
const GLenum kSamples = 0x80A9;

QuvOptions& options() { return *engineState().options; }

template <class F>
void forEachContext(F&& f)
{
    engineState().contexts.forEach([&f](int, QuvContext* context) { f(*context); });
}

void updateEveryWindowSize()
{
    forEachContext([](QuvContext& context) {
        context.windows.forEach([](int, QuvWindow* window) { window->UpdateSize(); });
    });
}

// Step 3: the options that add mode bits.
unsigned modeFromOptions(unsigned mode)
{
    const std::pair<const char*, unsigned> bits[] = {{"quv.hmd", kHMD},
                                                     {"quv.fullscreen", kFullscreen},
                                                     {"quv.prompt", kPrompt},
                                                     {"quv.stencil", kStencil},
                                                     {"quv.quadbuffer", kQuadBuffer}};
    for (const auto& bit : bits)
        if (options().getInt(bit.first, 0) != 0)
            mode |= bit.second;
    return mode;
}

// Step 4: the dialog decides the six bits it shows; cancel keeps them.
unsigned askStartupOptions(unsigned mode)
{
    std::string message;
    unsigned answered = 0;
    {
        // Script threads run while the user answers.
        QuvYieldScope yield;
        answered = showStartupOptionsDialog(mode, message);
    }
    engineState().initMessage = message;
    return (mode & ~kDialogBits) | (answered & kDialogBits);
}

// Step 5.
unsigned applyStereoMode(unsigned mode)
{
    QuvWindow* window = engineState().context().windows.get(0);
    if (!window)
        return mode;
    if (mode & kStereoMask)
        window->SetStereoMode(mode);
    else
        mode |= window->GetStereoMode();
    if (window->GetStereoMode() == 0)
    {
        mode |= static_cast<unsigned>(options().getInt("quv.stereo", 0));
        window->SetStereoMode(mode);
    }
    return mode;
}

// Step 6.
void configureDisplaySettings(unsigned mode)
{
    osg::DisplaySettings* settings = engineState().viewer->getDisplaySettings();
    settings->setNumMultiSamples(static_cast<unsigned>(std::max(0, options().getInt("quv.antialias", 0))));
    settings->setMinimumNumAlphaBits(static_cast<unsigned>(std::max(0, options().getInt("quv.display.alpha", 0))));
    int stencil = std::max(options().getInt("quv.display.stencil", 0), (mode & kStencilModes) ? 1 : 0);
    settings->setMinimumNumStencilBits(static_cast<unsigned>(std::max(0, stencil)));
    if (stencil > 0)
        osg::notify(osg::INFO) << "** INFO: Creating " << stencil << "-bit stencil buffer" << std::endl;
}

// Step 7: a display mode asked for by the options, on the fullscreen monitor.
void changeDisplayMode(Quv& engine)
{
    const int width = options().getInt("quv.display.width", 0);
    const int height = options().getInt("quv.display.height", 0);
    const int color = options().getInt("quv.display.color", 0);
    const int frequency = options().getInt("quv.display.frequency", 0);
    if (width < 1 && height <= 0 && color <= 0 && frequency <= 0)
        return;
    engineState().displayModeChanged = true;
    const int monitor = std::max(0, options().getInt("quv.fullscreen.monitor", 0));
    if (!quv::x11::setDisplayMode(quv::x11::display(), monitor, width > 0 ? width : 0, height, color, frequency))
        osg::notify(osg::FATAL) << "** ERROR: Failed to set requested display mode" << std::endl;
    engine.updateMonitorOptions();
}

// The size of the fullscreen monitor the options name (0: the virtual screen).
void fullscreenMonitorSize(int& width, int& height)
{
    const QuvMonitorList& monitors = QuvMonitorList::get();
    const int number = options().getInt("quv.fullscreen.monitor", 0);
    const QuvMonitorRecord* monitor =
        number > 0 ? monitors.findNumber(number) : number == -2 ? monitors.findPrimary() : nullptr;
    width = monitor ? monitor->right - monitor->left : monitors.virtualScreen().width;
    height = monitor ? monitor->bottom - monitor->top : monitors.virtualScreen().height;
}

// Step 8.
void placeFullscreen(Quv& engine)
{
    if (!options().has("quv.fullscreen.width") && !options().has("quv.fullscreen.height"))
        engine.Display_SetFullscreenMonitor(options().getInt("quv.fullscreen.monitor", 0));
    int width = options().getInt("quv.fullscreen.width", 0);
    int height = options().getInt("quv.fullscreen.height", 0);
    if (width < 1 && height < 1)
        return;
    int monitorWidth = 0, monitorHeight = 0;
    fullscreenMonitorSize(monitorWidth, monitorHeight);
    engineState().viewer->getRenderSurface()->setFullscreenRectangle(
        options().getInt("quv.fullscreen.x", 0), options().getInt("quv.fullscreen.y", 0),
        width < 1 ? monitorWidth : width, height < 1 ? monitorHeight : height);
}

// Step 9.
void placeWindow()
{
    QuvEngineState& s = engineState();
    s.viewer->getRenderSurface()->setWindowRectangle(
        options().getInt("quv.window.x", 0) + s.fullscreenOriginX, options().getInt("quv.window.y", 0) + s.fullscreenOriginY,
        options().getInt("quv.window.width", 800), options().getInt("quv.window.height", 600));
}

// Step 13.
void rotateDisplay(Quv& engine)
{
    QuvGlobalState::get().rotatedDisplay = true;
    forEachContext([](QuvContext& context) {
        context.scenes.forEach([](int, QuvScene* scene) { scene->RotateOrtho(); });
    });
    updateEveryWindowSize();
    Producer::RenderSurface* surface = engineState().viewer->getRenderSurface();
    int x = 0, y = 0, width = 0, height = 0;
    surface->getFullscreenRectangle(x, y, width, height);
    int screenWidth = 0, screenHeight = 0;
    surface->getScreenSize(screenWidth, screenHeight);
    width = width < 0 ? screenWidth : width;
    height = height < 0 ? screenHeight : height;
    const bool wide = (width == 2560 && height == 1024) || (width == 3200 && height == 1200);
    if (!wide)
    {
        engine.Display_SetFullscreen(1);
        return;
    }
    surface->setFullscreen(false);
    surface->setWindowRectangle(width / 2, 0, width / 2, height);
    surface->setBorder(0);
}

void setIntOption(const char* name, int value) { options().setInt(name, value); }

int glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

// Step 22.
void publishGLOptions()
{
    options().set("gl.extensions", quv::getGLExtensionString().c_str());
    const std::pair<const char*, GLenum> strings[] = {{"gl.renderer", GL_RENDERER},
                                                      {"gl.version", GL_VERSION},
                                                      {"gl.vendor", GL_VENDOR},
                                                      {"gl.shading_language_version", 0x8B8C}};
    for (const auto& entry : strings)
        if (const GLubyte* text = glGetString(entry.second))
            options().set(entry.first, reinterpret_cast<const char*>(text));
    glGetError();
    const std::pair<const char*, GLenum> integers[] = {
        {"gl.max_texture_size", kMaxTextureSize},
        {"gl.max_3d_texture_size", kMax3DTextureSize},
        {"gl.max_cube_map_texture_size", kMaxCubeMapTextureSize},
        {"gl.max_texture_units", kMaxTextureUnits},
        {"gl.max_texture_image_units", kMaxTextureImageUnits},
        {"gl.max_vertex_texture_image_units", kMaxVertexTextureImageUnits},
        {"gl.max_combined_texture_image_units", kMaxCombinedTextureImageUnits},
        {"gl.max_color_attachments", kMaxColorAttachments}};
    for (const auto& entry : integers)
        setIntOption(entry.first, glInteger(entry.second));
    // Not an option of its own: the texture image checks read it.
    setArrayLayerLimit(glInteger(kMaxArrayTextureLayers));
    // Likewise for the hardware skinning effect; a GL before 4.1 counts components.
    const int vectors = glInteger(kMaxVertexUniformVectors);
    setVertexUniformVectorLimit(vectors > 0 ? vectors : glInteger(kMaxVertexUniformComponents) / 4);
    Producer::RenderSurface* surface = engineState().viewer->getRenderSurface();
    const Producer::PixelFormatDescriptor* format = surface->getVisualInfo();
    if (!format)
        return;
    const std::pair<const char*, int> bits[] = {
        {"gl.colorBits", format->colorBits},       {"gl.redBits", format->redBits},
        {"gl.greenBits", format->greenBits},       {"gl.blueBits", format->blueBits},
        {"gl.alphaBits", format->alphaBits},       {"gl.accumBits", format->accumBits},
        {"gl.accumRedBits", format->accumRedBits}, {"gl.accumGreenBits", format->accumGreenBits},
        {"gl.accumBlueBits", format->accumBlueBits}, {"gl.accumAlphaBits", format->accumAlphaBits},
        {"gl.depthBits", format->depthBits},       {"gl.stencilBits", format->stencilBits},
        {"gl.stereo", format->stereo ? 1 : 0}};
    for (const auto& entry : bits)
        setIntOption(entry.first, entry.second);
    Producer::VisualChooser* chooser = surface->getVisualChooser();
    setIntOption("gl.pixelFormatIndex", chooser ? chooser->getPixelFormatIndex() : surface->getPixelFormat());
    setIntOption("gl.multiSamples", glInteger(kSamples));
}

} // namespace

bool Quv::Init(unsigned mode)
{
    QuvEngineState& s = engineState();
    Producer::RenderSurface* surface = s.viewer->getRenderSurface();
    if (IsInitialized() || surface->getWindow() != 0)
        return true;
    // Only the waits (the start-up dialog, the window thread's start in
    // QuvViewer::realize, the icon's file) are bracketed: a script thread let
    // in elsewhere would find the graphics half made.
    s.initMode = static_cast<int>(mode);
    mode = modeFromOptions(mode);
    if (mode & kPrompt)
        mode = askStartupOptions(mode);
    mode = applyStereoMode(mode);
    s.initMode = static_cast<int>(mode);
    configureDisplaySettings(mode);
    changeDisplayMode(*this);
    placeFullscreen(*this);
    placeWindow();
    if (s.mainWindow)
    {
        s.embeddedWindow = true;
        surface->setWindow(s.mainWindow);
    }
    if (mode & (kFullscreen | kHMD))
        Display_SetFullscreen(1);
    if (mode & kQuadBuffer)
    {
        s.viewer->getDisplaySettings()->setStereoMode(osg::DisplaySettings::QUAD_BUFFER);
        s.viewer->getDisplaySettings()->setStereo(true);
        osg::notify(osg::INFO) << "** INFO: Initializing Quad Buffer" << std::endl;
    }
    if (mode & kRotated)
        rotateDisplay(*this);
    QuvOptionActions::desktopComposition();
    if (!s.viewer->realize())
    {
        s.viewer->setDone(true);
        s.mainWindow = 0;
        return false;
    }
    QuvGlobalState::get().graphicsState = s.viewer->getState();
    setStateForCurrentThread(s.viewer->getState());
    if (!s.mainWindow)
        s.mainWindow = surface->getWindow();
    s.globalData.insertValue("window_handle", s.mainWindow);
    QuvOptionActions::windowIcon();
    if (!(mode & kNoKeyHandler))
    {
        s.defaultKeyHandler = new QuvDefaultKeyHandler(s.mainWindowTitle + ".html");
        AddTask(KEYDOWN_EVENT, s.defaultKeyHandler.get(), -5);
    }
    if (s.splashManager)
        s.splashManager->attachWindow(s.viewer.get());
    surface->getWindowSize(s.lastWindowWidth, s.lastWindowHeight);
    updateEveryWindowSize();
    Display_SetVerticalSync(s.verticalSync);
    publishGLOptions();
    glGetError();
    QuvRenderNode::initAll();
    QuvEventManager::get().sendEvent(quv::Event(INIT_EVENT));
    return true;
}

unsigned Quv::GetInitMode() const { return static_cast<unsigned>(QuvEngineState::get().initMode); }

std::string Quv::GetInitMessage() const { return QuvEngineState::get().initMessage; }
