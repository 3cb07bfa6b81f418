#include "render/profiler/QuvPauseCallback.h"

#include "core/QuvEngineState.h"
#include "core/QuvFrameSteps.h"
#include "core/QuvYieldManager.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"

bool QuvPauseCallback::renderPausedFrame(quv::profiler_client& link, unsigned flags, std::uint64_t call)
{
    if (!quv::profiler_hooks_installed())
        return false;
    QuvEngineState& s = QuvEngineState::get();
    QuvViewer& viewer = *s.viewer;
    // Every re-rendering is a frame of its own for the scene graph's caches.
    viewer.getFrameStamp()->setFrameNumber(viewer.getFrameStamp()->getFrameNumber() + 1);
    int width = 0, height = 0;
    viewer.getRenderSurface()->getWindowSize(width, height);
    quv::profiler_set_viewport_size(width, height);
    quv::profiler_begin_frame(flags | static_cast<unsigned>(link.viewMode()), call);
    for (const auto& entry : s.context().windowOrder)
        entry.object->Draw();
    quv::profiler_end_frame();
    quvRunSwapHooks();
    return true;
}

bool QuvPauseCallback::renderHeldOut(quv::profiler_client& link, unsigned flags, std::uint64_t call)
{
    QuvYieldHold hold;
    return renderPausedFrame(link, flags, call);
}

void QuvPauseCallback::paused(quv::profiler_client* link)
{
    if (renderHeldOut(*link, 1, 0))
        link->sendFrameJson(quv::profiler_get_frame_json());
}

void QuvPauseCallback::selectionChanged(quv::profiler_client* link, std::uint64_t call)
{
    if (renderHeldOut(*link, 0, call))
        link->sendSelectionJson(quv::profiler_get_selection_json());
}
