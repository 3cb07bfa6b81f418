// The facade's own cost for one node call from C++: Quv::Node_SetTranslation
// on a group (id lookup, frame conversion, transform update), to compare with
// the same command sent from a script (bench/bridge_ipcsend.py).

#include "core/Quv.h"

#include <benchmark/benchmark.h>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

void NodeSetTranslation(benchmark::State& state)
{
    const int group = engine().AddGroup(0, -1);
    float x = 0.0f;
    for (auto _ : state)
    {
        engine().Node_SetTranslation(group, x, 1.0f, 2.0f, 0);
        x += 0.001f;
    }
    engine().Node_Remove(group, true);
}
BENCHMARK(NodeSetTranslation);

// An id that names no node: the lookup alone.
void NodeSetTranslationUnknownId(benchmark::State& state)
{
    for (auto _ : state)
        engine().Node_SetTranslation(1 << 30, 0.0f, 1.0f, 2.0f, 0);
}
BENCHMARK(NodeSetTranslationUnknownId);

} // namespace
