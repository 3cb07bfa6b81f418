#include "render/QuvViewer.h"

#include "core/Clock.h"
#include "core/StringUtils.h"

#include <osg/AlphaFunc>
#include <osg/GraphicsContext>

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
    QuvInputHandler* input = _surface->getInputHandler();
    input->setDoneFlag(&_done);
    input->setEnabled(false);
}

QuvViewer::~QuvViewer()
{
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
    return _surface->realize();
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

void QuvViewer::closeSurface() { _surface->close(); }

void QuvViewer::beginFrame()
{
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
