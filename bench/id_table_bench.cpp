// Id-table churn: adding and removing objects as scripts create and drop them.

#include "core/QuvIDTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Item : public quv::Object
{
public:
    int GetObjectType() const override { return 1; }
};

void AddThenRemoveAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<osg::ref_ptr<Item>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(new Item);
    for (auto _ : state)
    {
        QuvIDTable<Item> table;
        for (auto& item : items)
            benchmark::DoNotOptimize(table.add(item.get()));
        for (int id = 0; id < count; ++id)
            table.remove(id);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddThenRemoveAll)->Arg(100)->Arg(1000);

// Steady state: one remove and one add that reuses the freed id.
void ReuseFreedId(benchmark::State& state)
{
    QuvIDTable<Item> table;
    osg::ref_ptr<Item> item = new Item;
    for (int i = 0; i < 1000; ++i)
        table.add(new Item);
    int id = 500;
    for (auto _ : state)
    {
        table.remove(id);
        id = table.add(item.get());
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(ReuseFreedId);

} // namespace
