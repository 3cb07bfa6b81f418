#include "core/Quv.h"
#include "anim/paths/QuvAnimationPath.h"

#include "core/Clock.h"
#include "core/EventKinds.h"
#include "core/FiniteArguments.h"
#include "core/GLXHelpers.h"
#include "core/QuvEngineState.h"
#include "core/QuvFrameSteps.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "core/QuvRenderStats.h"
#include "core/QuvWindowMessageRegistry.h"
#include "core/QuvYieldManager.h"
#include "events/QuvClusterHandler.h"
#include "events/QuvEventManager.h"
#include "events/QuvInputHandler.h"
#include "events/QuvTimer.h"
#include "events/plugins/QuvHookManager.h"
#include "gui/QuvFrameRate.h"
#include "gui/QuvSplashScreenManager.h"
#include "media/QuvAVIRecorder.h"
#include "platform/StringUtils.h"
#include "platform/cal3d/Model.h"
#include "platform/Thread.h"
#include "render/QuvRenderNode.h"
#include "render/QuvResourceContext.h"
#include "render/QuvScene.h"
#include "render/QuvScreenCaptureManager.h"
#include "render/QuvViewManager.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "render/profiler/QuvProfilerClient.h"
#include "scene/QuvAsyncLoadManager.h"
#include "scene/QuvLightHandler.h"

#include <osg/GL>
#include <osgDB/Registry>
#include <osgDB/SharedStateManager>

namespace {

QuvViewer& viewer() { return *engineState().viewer; }

template <class F>
void forEachWindowOfEveryContext(F&& f)
{
    engineState().contexts.forEach([&f](int, QuvContext* context) {
        context->windows.forEach([&f](int, QuvWindow* window) { f(*window); });
    });
}

template <class F>
void forEachWindowInDrawOrder(F&& f)
{
    for (const auto& entry : engineState().context().windowOrder)
        f(*entry.object);
}

// Adds up the windows' statistics of the last frame into the render statistics.
void gatherWindowStatistics(QuvRenderStats& stats)
{
    QuvContext& context = engineState().context();
    std::vector<QuvWindowStats>& perWindow = viewer().getWindowStatistics();
    perWindow.assign(static_cast<std::size_t>(context.windows.size()), QuvWindowStats());
    context.windows.forEach([&perWindow](int id, QuvWindow* window) { window->GetStats(perWindow[id]); });
    stats.frameTime = viewer().getStatFrameDelta();
    stats.updateTime = viewer().getStatUpdateTime();
    stats.swapTime = viewer().getStatPostDrawTime();
    for (const QuvWindowStats& entry : perWindow)
    {
        stats.cullTime += entry.cullTime;
        stats.drawTime += entry.drawTime;
        stats.gpuTime += entry.gpuTime;
        stats.primitives += entry.primitives;
        stats.drawables += entry.drawables;
    }
    stats.processMemoryMB = static_cast<std::int32_t>(quv::getProcessMemoryMB());
    stats.gpuMemoryMB = static_cast<std::int32_t>(engineState().profilerFrameRecord.gpuMemoryMB);
}

// Makes window 0 of an observer context show what window 0 of the main context shows.
void followMainWindow()
{
    QuvWindow* own = engineState().context().windows.get(0);
    QuvContext* main = engineState().contexts.get(0);
    QuvWindow* mainWindow = main ? main->windows.get(0) : nullptr;
    if (!own || !mainWindow)
        return;
    float color[4];
    mainWindow->GetClearColor(color);
    own->SetClearColor(color[0], color[1], color[2], color[3]);
    own->SetClearMask(mainWindow->GetClearMask(), 0);
    QuvScene* left = mainWindow->GetScene(1);
    QuvScene* right = mainWindow->GetScene(2);
    if (left == right)
        own->SetScene(left, 3);
    else
    {
        own->SetScene(left, 1);
        own->SetScene(right, 2);
    }
}

} // namespace

void quvRunSwapHooks()
{
    if (engineState().hookManager)
        engineState().hookManager->runHooks(1, nullptr);
}

namespace {

// Sleeps until about a millisecond before the deadline, then yields until it
// passes: spinning would starve a software renderer of its core.
void waitUntil(double deadline)
{
    const double margin = 0.001;
    double now = quv::getTime();
    if (deadline - now > margin)
        quv::platform::sleepSeconds(deadline - now - margin);
    while (quv::getTime() < deadline)
        quv::platform::yieldThread();
}

// The shader composer's time of the previous frame into the statistics; the
// count restarts every frame, so it never spans frames without statistics.
void takeComposeTime(QuvRenderStats& stats, bool statistics)
{
    quvfx::ShaderComposer* composer = QuvGlobalState::get().shaderComposer.get();
    if (!composer)
        return;
    if (statistics)
        stats.composerTime = composer->composeSeconds;
    composer->composeSeconds = 0.0;
}

// Hands the frame's measures and totals to the statistics overlay.
void recordOverlayFrame(QuvFrameRate& overlay, const QuvRenderStats& stats)
{
    QuvFrameRate::FrameRecord frame;
    frame.frameTime = stats.frameTime;
    frame.updateTime = stats.updateTime;
    frame.drawTime = stats.drawTime;
    frame.windows = viewer().getWindowStatistics();
    overlay.recordFrame(frame, stats);
}

// Ends the splash by letting go of its manager. It leaves the state before
// the bracket, so that a script thread let in finds none; ending it may wait
// for the splash's thread.
void releaseSplash(QuvEngineState& s)
{
    osg::ref_ptr<QuvSplashScreenManager> splash;
    splash.swap(s.splashManager);
    QuvYieldScope yield;
    splash = nullptr;
}

} // namespace

bool Quv::BeginRenderLoop()
{
    QuvEngineState& s = engineState();
    if (!viewer().isRealized())
        return false;
    if (s.running || Done())
        return true;
    s.running = true;
    // Script threads are let in only while the splash ends: the hint and the
    // preload traverse every scene and window, which a script thread let in
    // then could add, remove or change under them. The timer and viewer
    // restarts touch what script threads touch too.
    if (s.splashManager)
        s.splashManager->setStatus("Initializing renderer");
    int hint = s.options->getInt("quv.hint", 0);
    if (hint > 0)
    {
        osg::notify(osg::INFO) << "** INFO: Applying hint " << hint << " to all scenes" << std::endl;
        s.contexts.forEach([hint](int, QuvContext* context) {
            context->scenes.forEach([hint](int, QuvScene* scene) { scene->Hint(hint); });
        });
    }
    if (s.options->getInt("quv.preload", 1) != 0)
        forEachWindowOfEveryContext([](QuvWindow& window) { window.PreloadObjects(); });
    releaseSplash(s);
    s.timer->restart();
    viewer().beginRenderLoop();
    return true;
}

void Quv::BeginFrame()
{
    QuvEngineState& s = engineState();
    viewer().beginFrame();
    s.renderStats = QuvRenderStats();
    const bool statistics = Stats_GetEnabled() && viewer().getFrameNumber() > 1;
    if (statistics)
        gatherWindowStatistics(s.renderStats);
    takeComposeTime(s.renderStats, statistics);
    if (statistics && s.frameRate && s.frameRate->isShown())
        recordOverlayFrame(*s.frameRate, s.renderStats);
    if (statistics && s.profilerLink)
        quvProfilerFrameStep(*this, static_cast<quv::profiler_client&>(*s.profilerLink), s.renderStats);
    if (QuvClusterHandler* cluster = s.clusterHandler.get())
    {
        const double timeAndElapsed[2] = {viewer().getTimeStamp(), viewer().getElapsed()};
        cluster->beginFrame(timeAndElapsed);
    }
}

void Quv::Update()
{
    QuvEngineState& s = engineState();
    int width = 0, height = 0;
    viewer().getRenderSurface()->getWindowSize(width, height);
    bool changed = width != s.lastWindowWidth || height != s.lastWindowHeight;
    if (viewer().getFrameNumber() == 1 || changed)
    {
        s.lastWindowWidth = width;
        s.lastWindowHeight = height;
        forEachWindowOfEveryContext([](QuvWindow& window) { window.UpdateSize(); });
        QuvEventManager::get().sendEvent(WindowSizeEvent(width, height));
        if (changed)
            QuvRenderNode::updateAll();
    }
    QuvEventManager::get().flushPostedEvents(true);
    QuvEventManager::get().sendEvent(UpdateEvent(viewer().getFrameNumber(), viewer().getElapsed(), viewer().getTimeStamp()));
}

void Quv::Update(int steps, double elapsed)
{
    if (steps == 0 || !quv::acceptFinite("Update", {elapsed}))
        return;
    if (elapsed < 0.0)
        elapsed = Frame_GetElapsed();
    UpdateEvent event(Frame_GetNumber(), elapsed, Frame_GetTimeStamp());
    using Step = void (Quv::*)(const quv::Event&);
    static const std::pair<int, Step> order[] = {
        {1, &Quv::Plugin_Update},   {2, &Quv::Input_Update},    {4, &Quv::Network_Update},
        {8, &Quv::SceneGraph_Update}, {16, &Quv::Timer_Update}, {32, &Quv::Hotspot_Update},
        {64, &Quv::Physics_Update}, {128, &Quv::Link_Update},   {256, &Quv::Media_Update}};
    for (const auto& step : order)
        if (steps & step.first)
            (this->*step.second)(event);
    if (steps & 512)
        QuvEventManager::get().flushPostedEvents(true);
}

void Quv::Draw()
{
    QuvEngineState& s = engineState();
    if (!s.running || Done())
        return;
    if (s.currentContextId != 0)
        followMainWindow();
    int width = 0, height = 0;
    viewer().getRenderSurface()->getWindowSize(width, height);
    viewer().beginDraw();
    const bool hooked = quv::profiler_hooks_installed();
    if (hooked)
    {
        // The link's view flags reach every ordinary frame; no call is selected.
        const auto* link = static_cast<const quv::profiler_client*>(s.profilerLink.get());
        quv::profiler_set_viewport_size(width, height);
        quv::profiler_begin_frame(link ? static_cast<unsigned>(link->viewFlags()) : 0u, 0);
    }
    forEachWindowInDrawOrder([](QuvWindow& window) { window.Draw(); });
    if (hooked)
        quv::profiler_end_frame();
    viewer().endDraw();
    if (s.frameRate)
        s.frameRate->draw(width, height);
    if (s.screenCaptureManager.valid())
    {
        s.screenCaptureManager->capture(viewer().getState(), 0, 0, width, height);
        s.screenCaptureManager->clear();
    }
    if (Display_GetRecording())
        s.recorder->captureFrame();
    {
        QuvYieldScope yield;
        QuvEventManager::get().sendEvent(quv::Event(PRE_SWAP_EVENT));
        quvRunSwapHooks();
        Producer::RenderSurface* surface = viewer().getRenderSurface();
        if (QuvEventManager::get().eventRegistered(POST_SWAP_EVENT))
        {
            SyncDraw();
            QuvEventManager::get().sendEvent(PostSwapEvent(quv::getTime()));
        }
        else if (s.glFinish || surface->isSizing())
            SyncDraw();
        if (s.framePeriod > 0.0)
            waitUntil(viewer().getFrameStartTime() + s.framePeriod);
    }
    if (Stats_GetEnabled())
    {
        forEachWindowInDrawOrder([](QuvWindow& window) { window.UpdateGPUStats(); });
        s.profilerFrameRecord.gpuMemoryMB = quv::getGPUUsedMemoryMB();
    }
    viewer().endFrame();
}

void Quv::EndRenderLoop()
{
    QuvEngineState& s = engineState();
    // A run that ends before its loop began still shows the splash: it ends
    // here while its window, and the connection its painter draws on, are open.
    if (s.splashManager)
        releaseSplash(s);
    // Script threads stay out while the loop ends; the waits for the window
    // thread (leaving fullscreen, the window's end) let them in on their own.
    if (s.mainWindow && viewer().getRenderSurface()->getInputHandler()->isClosed())
        s.mainWindow = 0;
    QuvEventManager::get().sendEvent(quv::Event(EXIT_EVENT));
    Display_SetFullscreen(0);
    viewer().closeSurface();
    QuvWindowMessageRegistry::get().clear();
    Display_HideHTML();
    s.running = false;
}

void Quv::Input_Update(const quv::Event&)
{
    if (QuvViewer* v = engineState().viewer.get())
        v->getRenderSurface()->getInputHandler()->update();
}

void Quv::Timer_Update(const quv::Event&)
{
    if (QuvTimer* timer = engineState().timer.get())
        timer->update();
}

void Quv::SceneGraph_Update(const quv::Event& event)
{
    QuvEngineState& s = engineState();
    if (QuvClusterHandler* cluster = s.clusterHandler.get())
        cluster->update(event);
    viewer().getDatabasePager()->updateSceneGraph(*viewer().getFrameStamp());
    viewer().getImagePager()->updateSceneGraph(*viewer().getFrameStamp());
    if (QuvAsyncLoadManager* loads = QuvAsyncLoadManager::find())
        loads->update();
    if (QuvLightHandler* lights = QuvLightHandler::find())
        lights->releaseDroppedLights();
    forEachWindowOfEveryContext([](QuvWindow& window) { window.Update(*viewer().getUpdateVisitor()); });
    // Out of the traversal, the avatars' handlers may change the graph it walked.
    osgCal3D::Model::dispatchQueuedNotices();
    quvUpdateAnimationPaths(event.getElapsed());
    osgDB::Registry* registry = osgDB::Registry::instance();
    registry->updateTimeStampOfObjectsInCacheWithExternalReferences(*viewer().getFrameStamp());
    registry->removeExpiredObjectsInCache(*viewer().getFrameStamp());
    if (osgDB::SharedStateManager* shared = registry->getSharedStateManager())
        shared->prune();
    if (!event.stop && s.context().viewManager)
        s.context().viewManager->handleEvent(event);
}

int Quv::Frame_GetNumber() { return viewer().getFrameNumber(); }
double Quv::Frame_GetTimeStamp() { return viewer().getTimeStamp(); }
double Quv::Frame_GetElapsed() { return viewer().getElapsed(); }
void Quv::Frame_SetTimeStamp(double time, double elapsed)
{
    if (quv::acceptFinite("Frame_SetTimeStamp", {time, elapsed}))
        viewer().setTimeStamp(time, elapsed);
}
double Quv::GetTimeSinceMainLoopStarted() { return viewer().getTimeSinceMainLoopStarted(); }

void Quv::Frame_SetTimePaused(int mode, const char* name)
{
    viewer().setTimePaused(mode, name);
    engineState().timer->setSuspended(viewer().isPaused());
}

void Quv::Frame_BeginPause()
{
    viewer().beginPause();
    engineState().timer->setSuspended(viewer().isPaused());
}

void Quv::Frame_EndPause()
{
    viewer().endPause();
    engineState().timer->setSuspended(viewer().isPaused());
}

double Quv::GetTick() { return quv::getTime(); }

void Quv::SyncDraw()
{
    // Only a realized surface has a current context to wait for.
    if (IsInitialized())
        glFinish();
}

void Quv::Stats_SetEnabled(int mode, const char* name)
{
    quv::setNamedFlag(engineState().statisticsRequesters, mode, name);
    Stats_UpdateEnabled();
}

void Quv::Stats_UpdateEnabled()
{
    const QuvEngineState& s = engineState();
    bool on = (s.frameRate && s.frameRate->isShown()) || s.profilerLink.valid() || !s.statisticsRequesters.empty();
    viewer().setStatisticsEnabled(on);
    forEachWindowOfEveryContext([on](QuvWindow& window) { window.SetComputeStats(on); });
}

bool Quv::Stats_GetEnabled() { return viewer().getStatisticsEnabled(); }

void Quv::Stats_GetRenderStats(QuvRenderStats& stats) { stats = engineState().renderStats; }

void Quv::Profiler_SetEnabled(bool on)
{
    QuvEngineState& s = engineState();
    if (on && !s.profilerLink)
    {
        s.profilerLink = quv::profiler_client::create();
        if (s.profilerLink)
            quv::profiler_install_hooks(viewer().getState());
    }
    else if (!on)
    {
        s.profilerLink = nullptr;
        quv::profiler_remove_hooks();
    }
    Stats_UpdateEnabled();
}

bool Quv::Profiler_GetEnabled() { return engineState().profilerLink.valid(); }

void Quv::Profiler_AddScriptTotalTime(double seconds) { engineState().profilerFrameRecord.scriptTotalTime += seconds; }

void Quv::Profiler_AddScriptActualTime(double seconds) { engineState().profilerFrameRecord.scriptActualTime += seconds; }

void Quv::Profiler_SetScriptMemory(unsigned bytes) { engineState().profilerFrameRecord.scriptMemory = bytes; }
