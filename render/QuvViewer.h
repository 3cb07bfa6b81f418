#pragma once
// QuvViewer: the single graphics context of the engine and its frame clock:
// frame number, simulation time with pauses, frame timing statistics, and the
// scene-graph objects that belong to a context (frame stamp, display settings,
// pagers, update visitor, global state set, graphics state, render surface).
//
// All operations run on the main thread; clock readings come from quv::getTime.
// The mouse and key queries read either the system (the pointer and keyboard
// as the X server has them now) or the input handler's state as its last
// update on this thread left it; its key table is atomic, so no lock is taken.

#include "core/EventHandler.h"
#include "core/Referenced.h"
#include "render/QuvWindowStats.h"
#include "render/producer/RenderSurface.h"
#include "render/quvosg/FrameStamp.h"

#include <osg/DisplaySettings>
#include <osg/State>
#include <osg/StateSet>
#include <osg/ref_ptr>
#include <osgDB/DatabasePager>
#include <osgDB/ImagePager>
#include <osgUtil/UpdateVisitor>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QuvViewer : public quv::Referenced
{
public:
    // Builds the viewer with its graphics state, pagers and surface; the
    // surface's input handler gets the done flag and queues nothing until the
    // render loop begins.
    QuvViewer();
    ~QuvViewer() override;

    // Creates the window and context once from the display settings (depth
    // 24, and the accumulation, alpha, stencil, quad-buffer stereo and
    // multisample requests), initialises the context's GL state and warns
    // when quad-buffer stereo was asked for and not granted. Waits for the
    // window thread inside a yield bracket. True when the surface is
    // realized; false when it could not start (it said why).
    bool realize();
    // Whether the render surface's window and GL context exist.
    bool isRealized() const { return _surface->isRealized(); }
    // Whether the surface is realized on a visual with left and right back buffers.
    static bool hasQuadBuffer(const Producer::RenderSurface* surface);
    // Logs that quad-buffer stereo is unavailable, the first time only in the process.
    static void warnNoQuadBuffer();
    // Restarts the frame clock, lets the input handler queue (dropping what
    // came before) and records the loop's start time the first time.
    void beginRenderLoop();
    // Closes the surface's window and waits, inside a yield bracket (the wait
    // alone), until its window thread has ended.
    void closeSurface();

    // Starts a frame: the frame number advances, time stamp and elapsed follow the clock.
    void beginFrame();
    // Restarts the frame's start time (after a pause that must not count).
    void restartFrameTimer();
    // Sets the frame's time stamp and elapsed time, also in the frame stamp.
    void setTimeStamp(double time, double delta);
    // Records the update time and tells the database pager that drawing begins.
    void beginDraw();
    // With statistics: records when drawing ended.
    void endDraw();
    // With statistics: records the time from the end of drawing; tells the pager the frame ended.
    void endFrame();
    // Seconds since the render loop first started; 0 before.
    double getTimeSinceMainLoopStarted() const;

    // One more anonymous pause.
    void beginPause();
    // One anonymous pause less (never below 0).
    void endPause();
    // Adds (1), removes (0) or toggles (-1) a named pause reason.
    void setTimePaused(int mode, const char* name);
    // Whether simulation time stands still.
    bool isPaused() const { return _paused; }

    // ---- Mouse and keys (y counts from the bottom) ------------------------------

    // Normalised 0..1: from the system cursor over the window when asked and a
    // window exists, else the input handler's last position.
    void getMousePosition(float& x, float& y, bool fromCursor) const;
    // Client pixels, likewise.
    void getMousePixelPosition(int& x, int& y, bool fromCursor) const;
    // Desktop pixels of the system cursor (0, 0 without a display).
    void getMouseDesktopPosition(int& x, int& y) const;
    // The raw motion the input handler took in its last update.
    void getMouseMotion(int& dx, int& dy) const;
    // 1 primary, 2 middle, 4 secondary button: from the system now, or as the
    // input handler last saw them.
    unsigned getMouseButtonState(bool fromSystem) const;
    // Whether the key of a symbol is down: asking the system now, or as the
    // input handler saw it; false for a symbol without a virtual key.
    bool isKeyDown(int key, bool fromSystem) const;
    // The keyboard map's conversions: symbol -> virtual key (-1 for none) and back.
    int keyCharToCode(int symbol) const;
    int keyCodeToChar(int virtualKey) const;
    // A client pixel (y down) over a w x h client area as 0..1 with y up; 0
    // where a side of the area is 1 pixel long.
    static void normalisedPosition(int px, int py, int width, int height, float& x, float& y);

    // The done flag: set by Quit (from any thread), a failed start or the closed window.
    bool getDone() const { return _done; }
    void setDone(bool done);

    int getFrameNumber() const { return _frameNumber; }
    double getTimeStamp() const { return _simulationTime; }
    double getElapsed() const { return _simulationDelta; }
    double getFrameStartTime() const { return _frameStartTime; }

    // Frame timing statistics switch and the times of the last frame.
    bool getStatisticsEnabled() const { return _statisticsEnabled; }
    void setStatisticsEnabled(bool enabled) { _statisticsEnabled = enabled; }
    double getStatFrameDelta() const { return _statFrameDelta; }
    double getStatUpdateTime() const { return _statUpdateTime; }
    double getStatPostDrawTime() const { return _statPostDrawTime; }
    // One record per window of the current context, filled at frame start.
    std::vector<QuvWindowStats>& getWindowStatistics() { return _windowStatistics; }

    osg::DisplaySettings* getDisplaySettings() const { return _displaySettings.get(); }
    quvosg::FrameStamp* getFrameStamp() const { return _frameStamp.get(); }
    osg::StateSet* getGlobalStateSet() const { return _globalStateSet.get(); }
    osgUtil::UpdateVisitor* getUpdateVisitor() const { return _updateVisitor.get(); }
    osgDB::DatabasePager* getDatabasePager() const { return _databasePager.get(); }
    osgDB::ImagePager* getImagePager() const { return _imagePager.get(); }
    osg::State* getState() const { return _state.get(); }
    Producer::RenderSurface* getRenderSurface() const { return _surface.get(); }

private:
    void resetClock();
    void evaluatePause();
    void requestFrameBuffer(Producer::VisualChooser& chooser, bool& quadBuffer) const;
    void initialiseGLState();
    // The system cursor relative to the window; false without a window.
    bool cursorInWindow(int& px, int& py, int& width, int& height) const;

    std::atomic<bool> _done{false}; // also written by the window thread
    bool _abortRendering = false;   // the main thread's copy, read by the graphics state
    std::thread::id _mainThread = std::this_thread::get_id(); // the thread that runs the frames
    int _frameNumber = 0;
    double _clockStartTime = 0.0;
    double _simulationTime = 0.0;
    double _simulationDelta = 0.0;
    double _frameStartTime = 0.0;
    double _frameDelta = 0.0;
    double _mainLoopStartTime = 0.0;
    bool _paused = false;
    double _pauseStartTime = 0.0;
    double _pausedTotal = 0.0;
    unsigned _pauseCount = 0;
    std::set<std::string> _pauseReasons;
    bool _statisticsEnabled = false;
    double _statFrameDelta = 0.0;
    double _statUpdateTime = 0.0;
    double _statPostDrawTime = 0.0;
    std::vector<QuvWindowStats> _windowStatistics;

    osg::ref_ptr<osg::DisplaySettings> _displaySettings;
    osg::ref_ptr<quvosg::FrameStamp> _frameStamp;
    osg::ref_ptr<osg::StateSet> _globalStateSet;
    osg::ref_ptr<osgUtil::UpdateVisitor> _updateVisitor;
    osg::ref_ptr<osgDB::DatabasePager> _databasePager;
    osg::ref_ptr<osgDB::ImagePager> _imagePager;
    osg::ref_ptr<osg::State> _state;
    osg::ref_ptr<Producer::RenderSurface> _surface;
    osg::ref_ptr<quv::EventHandler> _screenSaverWatcher;
};
