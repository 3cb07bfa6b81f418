#pragma once
// Steps of the frame loop that other parts of the engine repeat: the paused
// profiler frame swaps through the same hook chain as `Quv::Draw`.

class Quv;
struct QuvRenderStats;

namespace quv {
class profiler_client;
}

// Swaps the buffers through the hook chain's swap action (its first hook,
// which chains on, or the action itself); nothing without a hook manager.
void quvRunSwapHooks();

// The profiler step of the frame start: serves the tool while it holds the
// engine paused, then queues this frame's record built from the statistics
// and clears the script times.
void quvProfilerFrameStep(Quv& engine, quv::profiler_client& link, const QuvRenderStats& stats);
