// Building and tearing down engine node hierarchies through the facade:
// AddGroup and Node_Remove with children for deep (nested) and wide (flat)
// hierarchies, and listing the children of a wide group, whose duplicate
// test is a linear search per id.

#include "core/Quv.h"

#include <benchmark/benchmark.h>

#include <list>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

constexpr int kCount = 10000;

// kCount groups, each under the one made before it; returns the top one.
int addNested()
{
    const int top = engine().AddGroup(0, -1);
    int parent = top;
    for (int i = 1; i < kCount; ++i)
        parent = engine().AddGroup(0, parent);
    return top;
}

// kCount groups under one more; returns that one.
int addFlat()
{
    const int top = engine().AddGroup(0, -1);
    for (int i = 0; i < kCount; ++i)
        engine().AddGroup(0, top);
    return top;
}

template <int (*Build)()>
void AddGroups(benchmark::State& state)
{
    for (auto _ : state)
    {
        const int top = Build();
        state.PauseTiming();
        engine().Node_Remove(top, true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK_TEMPLATE(AddGroups, addNested)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AddGroups, addFlat)->Unit(benchmark::kMillisecond);

template <int (*Build)()>
void RemoveGroupsWithChildren(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const int top = Build();
        state.ResumeTiming();
        engine().Node_Remove(top, true);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK_TEMPLATE(RemoveGroupsWithChildren, addNested)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(RemoveGroupsWithChildren, addFlat)->Unit(benchmark::kMillisecond);

void GetChildListOfAWideGroup(benchmark::State& state)
{
    const int top = addFlat();
    std::list<int> ids;
    for (auto _ : state)
    {
        ids.clear();
        engine().Node_GetChildList(top, ids);
        benchmark::DoNotOptimize(ids.size());
    }
    engine().Node_Remove(top, true);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(GetChildListOfAWideGroup)->Unit(benchmark::kMillisecond);

} // namespace
