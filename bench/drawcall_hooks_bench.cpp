// Frame time of 10,000 drawables (small boxes, one shared model under own
// transforms) in one window: without the draw-call profiler's hooks, with the
// hooks installed (every call passes through them), and while every frame is
// recorded with per-call times as the profiler tool's frame request does.
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24").

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvFrameSteps.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "scene/QuvChild.h"

#include <benchmark/benchmark.h>

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDrawables = 10000;

Quv& engine()
{
    static Quv* made = [] {
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The draw-call hooks benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        osg::ref_ptr<osg::Geode> box = new osg::Geode;
        box->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 0.1f)));
        const int side = static_cast<int>(std::ceil(std::sqrt(double(kDrawables))));
        for (int i = 0; i < kDrawables; ++i)
        {
            osg::ref_ptr<QuvChild> node = new QuvChild;
            node->setModel(box.get());
            const int id = e->AddNode(node.get(), 0, -1);
            e->Node_SetTranslation(id, 0.15f * float(i % side - side / 2), 1.82f + 0.15f * float(i / side - side / 2),
                                   20.0f, 0);
        }
        return e;
    }();
    return *made;
}

void ordinaryFrames(benchmark::State& state, bool hooked)
{
    Quv& e = engine();
    if (hooked && !quv::profiler_install_hooks(QuvEngineState::get().viewer->getState()))
        state.SkipWithError("libquvhook could not be loaded");
    for (auto _ : state)
    {
        e.BeginFrame();
        e.Update();
        e.Draw();
        e.SyncDraw();
    }
    quv::profiler_remove_hooks();
}

void BM_NoHooks(benchmark::State& state) { ordinaryFrames(state, false); }
void BM_HooksInstalled(benchmark::State& state) { ordinaryFrames(state, true); }

// Frames drawn as the pause loop draws them, with the record flag.
void BM_Recording(benchmark::State& state)
{
    Quv& e = engine();
    QuvViewer& viewer = *QuvEngineState::get().viewer;
    if (!quv::profiler_install_hooks(viewer.getState()))
        state.SkipWithError("libquvhook could not be loaded");
    for (auto _ : state)
    {
        e.BeginFrame();
        e.Update();
        int width = 0, height = 0;
        viewer.getRenderSurface()->getWindowSize(width, height);
        quv::profiler_set_viewport_size(width, height);
        quv::profiler_begin_frame(0x1, 0);
        for (const auto& entry : QuvEngineState::get().context().windowOrder)
            entry.object->Draw();
        quv::profiler_end_frame();
        quvRunSwapHooks();
        e.SyncDraw();
        benchmark::DoNotOptimize(quv::profiler_get_frame_json());
    }
    state.counters["calls"] = static_cast<double>(quv::profiler_get_draw_call_count());
    quv::profiler_remove_hooks();
}

BENCHMARK(BM_NoHooks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HooksInstalled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recording)->Unit(benchmark::kMillisecond);

} // namespace
