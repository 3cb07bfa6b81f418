// Frames of an empty world in a real window: the cost of the frame loop
// itself, and the processor time the frame-rate cap leaves busy while it
// waits (compare the CPU and Time columns). Needs a display (xvfb-run -a).

#include "core/Quv.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

Quv& runningEngine()
{
    static Quv* engine = [] {
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The frame-loop benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        return e;
    }();
    return *engine;
}

void frames(benchmark::State& state, const char* maxFrameRate)
{
    Quv& engine = runningEngine();
    engine.Option_Set("quv.max_frame_rate", maxFrameRate, true);
    for (auto _ : state)
    {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    }
    state.SetItemsProcessed(state.iterations());
}

void EmptyFramesUncapped(benchmark::State& state) { frames(state, "0"); }
BENCHMARK(EmptyFramesUncapped);

void EmptyFramesCappedAt60(benchmark::State& state) { frames(state, "60"); }
BENCHMARK(EmptyFramesCappedAt60)->UseRealTime()->MinTime(1.0);

} // namespace
