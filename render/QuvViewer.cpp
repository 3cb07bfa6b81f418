#include "render/QuvViewer.h"

#include "core/Clock.h"
#include "core/EventIds.h"
#include "core/QuvYieldManager.h"
#include "events/QuvEventManager.h"
#include "platform/StringUtils.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/WindowProperties.h"
#include "render/producer/Keyboard.h"
#include "render/quvosg/GraphUtils.h"

#include <osg/AlphaFunc>
#include <osg/GLExtensions>
#include <osg/GraphicsContext>
#include <osg/Notify>

#include <cstring>

namespace {

// Lets the surface follow "quv.prevent_screensaver" whenever it is set.
class ScreenSaverWatcher : public quv::EventHandler
{
public:
    explicit ScreenSaverWatcher(Producer::RenderSurface* surface) : _surface(surface) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        const char* name = event.getMessage();
        if (name && std::strcmp(name, "quv.prevent_screensaver") == 0)
            _surface->applyScreenSaverOption();
    }

private:
    osg::ref_ptr<Producer::RenderSurface> _surface;
};

const int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04;

} // namespace

QuvViewer::QuvViewer()
{
    resetClock();
    _frameStamp = new quvosg::FrameStamp;
    _displaySettings = osg::DisplaySettings::instance();
    _displaySettings->setMaxNumberOfGraphicsContexts(1);

    _state = new osg::State;
    // Drawing stops once the engine is done. The state reads a plain bool on
    // the main thread, so it gets a copy that the main thread keeps current.
    _state->setAbortRenderingPtr(&_abortRendering);
    _state->setContextID(osg::GraphicsContext::createNewContextID());
    _state->setCheckForGLErrors(osg::State::NEVER_CHECK_GL_ERRORS);
    _state->setFrameStamp(_frameStamp.get());

    _imagePager = new osgDB::ImagePager;
    _databasePager = osgDB::DatabasePager::create();
    _updateVisitor = new osgUtil::UpdateVisitor;
    _updateVisitor->setFrameStamp(_frameStamp.get());
    _updateVisitor->setDatabaseRequestHandler(_databasePager.get());
    _updateVisitor->setImageRequestHandler(_imagePager.get());

    _globalStateSet = new osg::StateSet;
    _globalStateSet->setGlobalDefaults();
    _globalStateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    _globalStateSet->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    _globalStateSet->setAttributeAndModes(new osg::AlphaFunc(osg::AlphaFunc::GREATER, 0.0f), osg::StateAttribute::ON);

    _surface = new Producer::RenderSurface;
    _surface->setWindowName("winquv");
    QuvInputHandler* input = _surface->getInputHandler();
    input->setDoneFlag(&_done);
    input->setEnabled(false);
    Producer::Keyboard::instance();
}

QuvViewer::~QuvViewer()
{
    if (_screenSaverWatcher)
        QuvEventManager::get().removeHandler(_screenSaverWatcher.get());
    _databasePager->cancel();
    _imagePager->cancel();
    // The surface may outlive the viewer; its window thread must not write
    // into a destroyed flag.
    _surface->getInputHandler()->setDoneFlag(nullptr);
    _state->setAbortRenderingPtr(nullptr);
    osg::GraphicsContext::decrementContextIDUsageCount(_state->getContextID());
}

bool QuvViewer::realize()
{
    if (_surface->isRealized())
        return true;
    osg::ref_ptr<Producer::VisualChooser> chooser = _surface->getVisualChooser();
    if (!chooser)
    {
        chooser = new Producer::VisualChooser;
        chooser->setSimpleConfiguration(true);
        _surface->setVisualChooser(chooser.get());
    }
    bool quadBuffer = false;
    requestFrameBuffer(*chooser, quadBuffer);
    // The window thread may hand a window message to a script handler while
    // this thread waits for the window: the script lock must be free.
    {
        QuvYieldScope yield;
        if (!_surface->start())
            return false;
    }
    initialiseGLState();
    const Producer::PixelFormatDescriptor* granted = _surface->getVisualInfo();
    if (quadBuffer && granted && !granted->stereo)
        warnNoQuadBuffer();
    if (!_screenSaverWatcher)
    {
        _screenSaverWatcher = new ScreenSaverWatcher(_surface.get());
        QuvEventManager::get().addHandler(OPTION_EVENT, _screenSaverWatcher.get(), 0);
    }
    return _surface->isRealized();
}

bool QuvViewer::hasQuadBuffer(const Producer::RenderSurface* surface)
{
    const Producer::PixelFormatDescriptor* granted =
        surface && surface->isRealized() ? surface->getVisualInfo() : nullptr;
    return granted && granted->stereo;
}

void QuvViewer::warnNoQuadBuffer()
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        osg::notify(osg::WARN) << "** WARNING: Quad buffer stereo is not supported or enabled on your graphics card"
                               << std::endl;
}

void QuvViewer::requestFrameBuffer(Producer::VisualChooser& chooser, bool& quadBuffer) const
{
    chooser.setDepthSize(24);
    const osg::DisplaySettings& settings = *_displaySettings;
    if (settings.getMinimumNumAccumRedBits() + settings.getMinimumNumAccumGreenBits() +
            settings.getMinimumNumAccumBlueBits() + settings.getMinimumNumAccumAlphaBits() > 0)
    {
        chooser.setAccumRedSize(static_cast<int>(settings.getMinimumNumAccumRedBits()));
        chooser.setAccumGreenSize(static_cast<int>(settings.getMinimumNumAccumGreenBits()));
        chooser.setAccumBlueSize(static_cast<int>(settings.getMinimumNumAccumBlueBits()));
        chooser.setAccumAlphaSize(static_cast<int>(settings.getMinimumNumAccumAlphaBits()));
    }
    if (settings.getMinimumNumAlphaBits() != 0)
        chooser.setAlphaSize(static_cast<int>(settings.getMinimumNumAlphaBits()));
    if (settings.getMinimumNumStencilBits() != 0)
        chooser.setStencilSize(static_cast<int>(settings.getMinimumNumStencilBits()));
    quadBuffer = settings.getStereo() && settings.getStereoMode() == osg::DisplaySettings::QUAD_BUFFER;
    if (quadBuffer)
        chooser.useStereo();
    if (settings.getNumMultiSamples() != 0)
    {
        chooser.addAttribute(18, 1);
        chooser.addAttribute(17, static_cast<int>(settings.getNumMultiSamples()));
    }
}

void QuvViewer::initialiseGLState()
{
    _state->initializeExtensionProcs();
    // The GL loader answers every name with an entry point, so the scene graph
    // takes the NV coverage call for offered and uses it for every
    // multisampled render buffer; Mesa ignores it and the buffer gets no
    // storage. Without the extension the plain multisample call is used.
    const unsigned contextID = _state->getContextID();
    osg::GLExtensions* extensions = osg::GLExtensions::Get(contextID, true);
    if (!osg::isGLExtensionSupported(contextID, "GL_NV_framebuffer_multisample_coverage"))
        extensions->glRenderbufferStorageMultisampleCoverageNV = nullptr;
    quvosg::resetTextureMatrices(*_state);
}

void QuvViewer::beginRenderLoop()
{
    resetClock();
    QuvInputHandler* input = _surface->getInputHandler();
    input->clear();
    input->setEnabled(true);
    if (_mainLoopStartTime == 0.0)
        _mainLoopStartTime = quv::getTime();
}

void QuvViewer::closeSurface()
{
    _surface->close();
    // Script handlers of window messages run on the window thread until it ends.
    QuvYieldScope yield;
    _surface->waitUntilClosed();
}

void QuvViewer::setDone(bool done)
{
    _done = done;
    // The graphics state reads its copy unguarded while the main thread draws:
    // another thread (a quit signal's) only raises the flag, which the main
    // thread copies at its next frame start.
    if (std::this_thread::get_id() == _mainThread)
        _abortRendering = done;
}

void QuvViewer::beginFrame()
{
    // A host's window has no window thread: its messages are handled here,
    // once per frame, on the main thread.
    _surface->pumpMessages();
    double now = quv::getTime();
    _frameDelta = now - _frameStartTime;
    _frameStartTime = now;
    double time = _paused ? _simulationTime : now - _pausedTotal - _clockStartTime;
    setTimeStamp(time, time - _simulationTime);
    ++_frameNumber;
    _abortRendering = _done;
    _frameStamp->setFrameNumber(static_cast<unsigned>(_frameNumber));
    _updateVisitor->setTraversalNumber(static_cast<unsigned>(_frameNumber));
    _statFrameDelta = _frameDelta;
}

void QuvViewer::restartFrameTimer() { _frameStartTime = quv::getTime(); }

void QuvViewer::setTimeStamp(double time, double delta)
{
    _simulationTime = time;
    _simulationDelta = delta;
    _frameStamp->setReferenceTime(time);
    _frameStamp->setSimulationTime(time);
    _frameStamp->setSimulationDelta(delta);
}

void QuvViewer::beginDraw()
{
    _statUpdateTime = quv::getTime() - _frameStartTime;
    _databasePager->signalBeginFrame(_frameStamp.get());
}

void QuvViewer::endDraw()
{
    if (_statisticsEnabled)
        _statPostDrawTime = quv::getTime();
}

void QuvViewer::endFrame()
{
    if (_statisticsEnabled)
        _statPostDrawTime = quv::getTime() - _statPostDrawTime;
    _databasePager->signalEndFrame();
}

double QuvViewer::getTimeSinceMainLoopStarted() const
{
    return _mainLoopStartTime == 0.0 ? 0.0 : quv::getTime() - _mainLoopStartTime;
}

void QuvViewer::beginPause()
{
    ++_pauseCount;
    evaluatePause();
}

void QuvViewer::endPause()
{
    if (_pauseCount == 0)
        return;
    --_pauseCount;
    evaluatePause();
}

void QuvViewer::setTimePaused(int mode, const char* name)
{
    quv::setNamedFlag(_pauseReasons, mode, name);
    evaluatePause();
}

void QuvViewer::evaluatePause()
{
    bool wanted = !_pauseReasons.empty() || _pauseCount > 0;
    if (wanted == _paused)
        return;
    double now = quv::getTime();
    _paused = wanted;
    if (wanted)
    {
        _pauseStartTime = now;
        return;
    }
    _pausedTotal += now - _pauseStartTime;
    _pauseStartTime = 0.0;
}

void QuvViewer::resetClock()
{
    double now = quv::getTime();
    _frameDelta = 0.0;
    _simulationTime = 0.0;
    _simulationDelta = 0.0;
    _frameStartTime = _clockStartTime = _pauseStartTime = now;
    _pausedTotal = 0.0;
}

// ---- Mouse and keys ----------------------------------------------------------------

void QuvViewer::normalisedPosition(int px, int py, int width, int height, float& x, float& y)
{
    // A side of one pixel has no span to divide by.
    x = width > 1 ? static_cast<float>(px) / static_cast<float>(width - 1) : 0.0f;
    y = height > 1 ? static_cast<float>(height - py - 1) / static_cast<float>(height - 1) : 0.0f;
}

bool QuvViewer::cursorInWindow(int& px, int& py, int& width, int& height) const
{
    quv::win::HWND window = _surface->getWindow();
    quv::x11::PointerState pointer;
    if (!window || !quv::x11::queryPointer(quv::x11::display(), window, pointer))
        return false;
    px = pointer.x;
    py = pointer.y;
    _surface->getWindowSize(width, height);
    return true;
}

void QuvViewer::getMousePosition(float& x, float& y, bool fromCursor) const
{
    int px = 0, py = 0, width = 0, height = 0;
    if (fromCursor && cursorInWindow(px, py, width, height))
    {
        normalisedPosition(px, py, width, height, x, y);
        return;
    }
    const QuvInputHandler::MouseState& last = _surface->getInputHandler()->getLastUpdateState();
    x = static_cast<float>(last.normX);
    y = static_cast<float>(last.normY);
}

void QuvViewer::getMousePixelPosition(int& x, int& y, bool fromCursor) const
{
    int px = 0, py = 0, width = 0, height = 0;
    if (fromCursor && cursorInWindow(px, py, width, height))
    {
        x = px;
        y = height - py - 1;
        return;
    }
    const QuvInputHandler::MouseState& last = _surface->getInputHandler()->getLastUpdateState();
    x = last.x;
    y = last.y;
}

void QuvViewer::getMouseDesktopPosition(int& x, int& y) const
{
    int width = 0, height = 0;
    _surface->getScreenSize(width, height);
    quv::x11::PointerState pointer;
    quv::x11::queryPointer(quv::x11::display(), 0, pointer);
    x = pointer.rootX;
    y = height - pointer.rootY - 1;
}

void QuvViewer::getMouseMotion(int& dx, int& dy) const
{
    const QuvInputHandler::MouseState& last = _surface->getInputHandler()->getLastUpdateState();
    dx = last.rawDX;
    dy = last.rawDY;
}

unsigned QuvViewer::getMouseButtonState(bool fromSystem) const
{
    if (!fromSystem)
        return static_cast<unsigned>(_surface->getInputHandler()->getLastUpdateState().buttonMask);
    const bool swapped = quv::x11::buttonsSwapped();
    auto down = [](int key) { return quv::x11::getAsyncKeyState(key) < 0; };
    unsigned state = 0;
    if (down(swapped ? VK_RBUTTON : VK_LBUTTON))
        state |= 1;
    if (down(VK_MBUTTON))
        state |= 2;
    if (down(swapped ? VK_LBUTTON : VK_RBUTTON))
        state |= 4;
    return state;
}

bool QuvViewer::isKeyDown(int key, bool fromSystem) const
{
    const int virtualKey = Producer::Keyboard::instance()->charToCode(key);
    if (fromSystem)
        return Producer::Keyboard::instance()->isKeyDownNow(virtualKey) != 0;
    if (virtualKey < 0 || virtualKey > 255)
        return false;
    return _surface->getInputHandler()->isKeyDown(virtualKey);
}

int QuvViewer::keyCharToCode(int symbol) const { return Producer::Keyboard::instance()->charToCode(symbol); }

int QuvViewer::keyCodeToChar(int virtualKey) const { return Producer::Keyboard::instance()->codeToChar(virtualKey); }
