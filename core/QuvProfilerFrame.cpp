#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvFrameSteps.h"
#include "core/QuvRenderStats.h"
#include "core/QuvYieldManager.h"
#include "platform/Thread.h"
#include "render/QuvResourceContext.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "render/profiler/QuvPauseCallback.h"
#include "render/profiler/QuvProfilerClient.h"

namespace {

const char* const kPauseRequester = "_quv_profiler";

template <class T>
std::uint64_t filledSlots(const QuvIDTable<T>& table)
{
    std::uint64_t count = 0;
    table.forEach([&count](int, T*) { ++count; });
    return count;
}

void setStatisticsOnEveryWindow(bool on)
{
    QuvEngineState::get().contexts.forEach([on](int, QuvContext* context) {
        context->windows.forEach([on](int, QuvWindow* window) { window->SetComputeStats(on); });
    });
}

// Holds the frame loop while the tool keeps the engine paused; the pause
// counts neither as simulation time nor as frame time. Script threads run
// while the engine waits for the tool, but not while the statistics switch
// or a paused frame is drawn (the callback holds them out of its draws).
void servePause(Quv& engine, quv::profiler_client& link)
{
    static QuvPauseCallback callback;
    QuvEngineState& s = QuvEngineState::get();
    QuvViewer& viewer = *s.viewer;
    setStatisticsOnEveryWindow(false);
    engine.Frame_SetTimePaused(1, kPauseRequester);
    const unsigned frameNumber = viewer.getFrameStamp()->getFrameNumber();
    {
        QuvYieldScope yield;
        link.checkPaused(&callback);
    }
    viewer.getFrameStamp()->setFrameNumber(frameNumber);
    engine.Frame_SetTimePaused(0, kPauseRequester);
    viewer.restartFrameTimer();
    setStatisticsOnEveryWindow(true);
}

void fillRecord(QuvProfilerFrameRecord& record, const QuvRenderStats& stats)
{
    QuvEngineState& s = QuvEngineState::get();
    QuvContext& context = s.context();
    record.frameNumber = s.viewer->getFrameNumber() - 1;
    record.unused = 0;
    record.processMemoryMB = stats.processMemoryMB;
    record.gpuMemoryMB = stats.gpuMemoryMB;
    record.primitives = stats.primitives;
    record.drawables = stats.drawables;
    record.hookedGLCalls = static_cast<std::int64_t>(quv::profiler_get_draw_call_count());
    record.frameTime = stats.frameTime;
    record.updateTime = stats.updateTime;
    record.cullTime = stats.cullTime;
    record.drawTime = stats.drawTime;
    record.swapTime = stats.swapTime;
    record.gpuTime = stats.gpuTime;
    record.composerTime = stats.composerTime;
    const std::int64_t resources =
        context.resourceContextStack.empty() ? 0 : context.resourceContextStack.front()->getResourceCount();
    record.resourceCount = resources + 1;
    record.nodeCount = static_cast<std::int64_t>(filledSlots(context.nodes));
    record.textureCount = static_cast<std::int64_t>(filledSlots(context.textures));
    record.mediaCount = static_cast<std::int64_t>(filledSlots(context.media));
    record.windowCount = static_cast<std::int64_t>(filledSlots(context.windows));
}

} // namespace

void quvProfilerFrameStep(Quv& engine, quv::profiler_client& link, const QuvRenderStats& stats)
{
    if (link.isPausedRequested())
        servePause(engine, link);
    QuvProfilerFrameRecord& record = QuvEngineState::get().profilerFrameRecord;
    fillRecord(record, stats);
    link.addFrameRecord(&record);
    record.scriptTotalTime = 0.0;
    record.scriptActualTime = 0.0;
}
