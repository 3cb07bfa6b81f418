// One frame's scene-graph and link steps over many animation paths of 8
// spline points, each linked to a group, plain and at constant speed; and the
// time at a distance along a 100-point spline path.

#include "core/Quv.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

// A path of `points` spline points on a wavy line, running (or paused).
int addSplinePath(int points, bool constantSpeed, bool paused)
{
    const int path = engine().AddAnimationPath();
    for (int i = 0; i < points; ++i)
    {
        const int point = engine().AddControlPoint();
        engine().ControlPoint_SetData(point, 0, static_cast<float>(i), std::sin(0.7f * i), 0.5f * i, 0.0f);
        engine().Path_AddControlPoint(path, point, static_cast<float>(i));
    }
    engine().Path_SetInterpolationMode(path, 0, 2);
    engine().Path_ComputeTangents(path, 0);
    engine().Path_SetLoopMode(path, 1);
    if (constantSpeed)
        engine().Path_SetConstantSpeed(path, 0, 1, 1.5f);
    engine().Path_SetPaused(path, paused ? 1 : 0);
    return path;
}

// A context of its own holding `count` linked paths; removing the context releases them.
class PathContext
{
public:
    PathContext(int count, bool constantSpeed)
    {
        _previous = engine().Context_Get();
        _id = engine().Context_Add();
        engine().Context_Set(_id);
        for (int i = 0; i < count; ++i)
        {
            const int path = addSplinePath(8, constantSpeed, false);
            const int node = engine().AddGroup(0, -1);
            engine().Link_Create(engine().Linkable_Get(path, 4), engine().Linkable_Get(node, 0), 0);
        }
        engine().Context_Set(_previous);
    }
    ~PathContext() { engine().Context_Remove(_id); }
    PathContext(const PathContext&) = delete;
    PathContext& operator=(const PathContext&) = delete;

private:
    int _id = -1;
    int _previous = 0;
};

void BM_PathFrame(benchmark::State& state)
{
    PathContext paths(static_cast<int>(state.range(0)), state.range(1) != 0);
    // The first frame builds the segments and their length tables.
    engine().Update(0x8 | 0x80, 1.0 / 60.0);
    for (auto _ : state)
        engine().Update(0x8 | 0x80, 1.0 / 60.0);
    state.counters["per_path"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathFrame)
    ->ArgNames({"paths", "constant_speed"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_TimeAtDistance(benchmark::State& state)
{
    const int path = addSplinePath(100, false, true);
    const float total = engine().Path_GetDistance(path);
    float distance = 0.0f;
    for (auto _ : state)
    {
        distance = std::fmod(distance + 0.37f * total, total);
        benchmark::DoNotOptimize(engine().Path_GetTimeAtDistance(path, distance));
    }
    engine().Path_Remove(path, true);
}
BENCHMARK(BM_TimeAtDistance);

} // namespace
