// Main-thread time per frame while a 200,000-triangle model (.osgb) loads:
// read on the main thread inside one frame (flags 0), against read on the
// loader's worker with the GL objects compiled a slice per frame (flag 0x20).
// The Time column is the main thread's time per frame of the load (manual
// time); "frames" counts the frames one asynchronous load spans and
// "max_frame_ms" the longest of them. Needs a display (xvfb-run -a).

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "scene/QuvNode.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/WriteFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

Quv& runningEngine()
{
    static Quv* engine = [] {
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The asynchronous-load benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        e->Option_Set("quv.max_frame_rate", "0", true);
        return e;
    }();
    return *engine;
}

// A grid of 200,000 triangles written once to the temporary folder.
const std::string& modelFile()
{
    static const std::string file = [] {
        const int side = 317; // 316 x 316 quads, two triangles each: 199,712 triangles
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                vertices->push_back(osg::Vec3(x * 0.01f, y * 0.01f, 0.001f * ((x * y) % 17)));
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x)
            {
                const unsigned corner = static_cast<unsigned>(y * side + x);
                for (unsigned index : {corner, corner + 1, corner + side, corner + 1, corner + side + 1, corner + side})
                    triangles->push_back(index);
            }
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(triangles.get());
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(geometry.get());
        const std::string path = (std::filesystem::temp_directory_path() / "quv_bench_async_load.osgb").string();
        if (!osgDB::writeNodeFile(*geode, path))
        {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            std::exit(1);
        }
        return path;
    }();
    return file;
}

double frame(Quv& engine)
{
    const Clock::time_point start = Clock::now();
    engine.BeginFrame();
    engine.Update();
    engine.Draw();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int asyncStatus(int id)
{
    return QuvEngineState::get().context().nodes.get(id)->GetAsyncStatus();
}

void SynchronousLoad(benchmark::State& state)
{
    Quv& engine = runningEngine();
    const std::string& file = modelFile();
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const int id = engine.AddChild(0, -1, file.c_str(), 0);
        frame(engine);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        engine.Node_Remove(id, false);
        frame(engine);
    }
}
BENCHMARK(SynchronousLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void AsynchronousLoad(benchmark::State& state)
{
    Quv& engine = runningEngine();
    const std::string& file = modelFile();
    double frames = 0.0;
    double longest = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const int id = engine.AddChild(0, -1, file.c_str(), 0x20);
        int count = 0;
        do
        {
            longest = std::max(longest, frame(engine));
            ++count;
        } while (asyncStatus(id) == 1);
        // The add itself counts too: it runs on the main thread.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() / count);
        frames += count;
        engine.Node_Remove(id, false);
        frame(engine);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["max_frame_ms"] = longest * 1000.0;
}
BENCHMARK(AsynchronousLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
