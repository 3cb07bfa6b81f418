// Window picks in a world of 10,000 boxes in a real window: one pick of the
// nearest hit (0x1), one of the hit drawn last (0x1|0x8, which keeps every
// hit along the line and orders them by drawing), and one rectangle pick
// over the window's middle. Needs a display (xvfb-run -a).

#include "core/Quv.h"
#include "scene/QuvChild.h"
#include "scene/QuvIntersectInfo.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>

namespace {

constexpr int kBoxes = 10000;

// 100 rows of 100 boxes ahead of view 0's eye at its height, each box its
// own engine node; the line under the window's centre passes through one box
// of every row.
Quv& engineWithBoxes()
{
    static Quv* engine = [] {
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The pick benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        osg::ref_ptr<osg::Geode> model = new osg::Geode;
        model->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 0.5f)));
        const int side = static_cast<int>(std::sqrt(double(kBoxes)));
        for (int i = 0; i < kBoxes; ++i)
        {
            osg::ref_ptr<QuvChild> node = new QuvChild;
            node->setModel(model.get());
            const int id = e->AddNode(node.get(), 0, -1);
            e->Node_SetTranslation(id, float(i % side - side / 2) * 0.6f, 1.82f, 5.0f + float(i / side) * 2.0f, 0);
        }
        e->BeginFrame();
        e->Update();
        e->Draw();
        return e;
    }();
    return *engine;
}

void pick(benchmark::State& state, int flags)
{
    Quv& engine = engineWithBoxes();
    std::size_t hits = 0;
    for (auto _ : state)
    {
        std::list<QuvIntersectInfo> results;
        engine.Window_Pick(0, -1, results, 0.5f, 0.5f, -1, flags);
        hits += results.size();
    }
    state.counters["hits per pick"] = double(hits) / double(state.iterations());
}

void PickNearest(benchmark::State& state) { pick(state, 0x1); }
BENCHMARK(PickNearest)->Unit(benchmark::kMicrosecond);

void PickDrawnLast(benchmark::State& state) { pick(state, 0x1 | 0x8); }
BENCHMARK(PickDrawnLast)->Unit(benchmark::kMicrosecond);

void PickRect(benchmark::State& state)
{
    Quv& engine = engineWithBoxes();
    std::size_t ids = 0;
    for (auto _ : state)
    {
        std::list<int> found;
        engine.Window_PickRect(0, -1, found, 0.4f, 0.4f, 0.6f, 0.6f, -1);
        ids += found.size();
    }
    state.counters["nodes per pick"] = double(ids) / double(state.iterations());
}
BENCHMARK(PickRect)->Unit(benchmark::kMicrosecond);

} // namespace
