#pragma once
// QuvPauseCallback: what the engine does for the profiler tool while paused:
// re-render the paused frame with the draw-call profiler and answer with the
// frame's or the selected call's JSON. Frame-loop thread only, called inside
// the yield bracket of the pause: each re-rendering holds script threads out.

#include "render/profiler/QuvProfilerClient.h"

#include <cstdint>

class QuvPauseCallback : public quv::profiler_client::PauseCallback
{
public:
    // Draws every window of the current context once more, bracketed by the
    // draw-call profiler with the flags (or-ed with the link's view mode) and
    // the selected call, and swaps. False when the hooks are not installed.
    bool renderPausedFrame(quv::profiler_client& link, unsigned flags, std::uint64_t call);
    // Records the paused frame and sends its JSON.
    void paused(quv::profiler_client* link) override;
    // Re-renders up to the call and sends the selection's JSON.
    void selectionChanged(quv::profiler_client* link, std::uint64_t call) override;

private:
    // renderPausedFrame with script threads held out of the bracket around it.
    bool renderHeldOut(quv::profiler_client& link, unsigned flags, std::uint64_t call);
};
