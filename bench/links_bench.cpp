// The frame's link step over many node-to-node links, plain and with one
// matrix-stage operator each (time per link), and saving plus loading the
// state record of a user with 8 trackers.

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "render/QuvUser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

// A context of its own holding `count` links between fresh groups: the link
// step walks every context, and removing the context releases it all at once.
class LinkContext
{
public:
    LinkContext(int count, bool withOperator)
    {
        _previous = engine().Context_Get();
        _id = engine().Context_Add();
        engine().Context_Set(_id);
        for (int i = 0; i < count; ++i)
        {
            const int a = engine().AddGroup(0, -1);
            const int b = engine().AddGroup(0, -1);
            engine().Node_SetTranslation(a, static_cast<float>(i), 1.0f, 2.0f, 0);
            const int link = engine().Link_Create(engine().Linkable_Get(a, 0), engine().Linkable_Get(b, 0), 0);
            if (withOperator)
            {
                const int op = engine().Link_AddOperator(link, 3, 0, 0);
                engine().Link_SetOperator(link, op, 0.0f, 1.0f, 0.0f, 0.0f);
            }
        }
        engine().Context_Set(_previous);
    }
    ~LinkContext() { engine().Context_Remove(_id); }
    LinkContext(const LinkContext&) = delete;
    LinkContext& operator=(const LinkContext&) = delete;

private:
    int _id = -1;
    int _previous = 0;
};

void BM_LinkUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LinkContext links(count, state.range(1) != 0);
    const UpdateEvent event(1, 0.016, 0.0);
    for (auto _ : state)
        engine().Link_Update(event);
    state.counters["per_link"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinkUpdate)
    ->ArgNames({"links", "operator"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_UserStateSaveAndLoad(benchmark::State& state)
{
    engine();
    osg::ref_ptr<QuvUser> user = new QuvUser("Bench", 0);
    for (const char* name : {"hand_left", "hand_right", "foot_left", "foot_right", "hip", "chest"})
        user->getUserData().getOrCreateTracker(name);
    QuvUserData& data = user->getUserData();
    std::vector<unsigned char> copy;
    for (auto _ : state)
    {
        unsigned size = 0;
        const unsigned char* record = data.saveState(size);
        copy.assign(record, record + size);
        benchmark::DoNotOptimize(data.loadState(copy.data(), size));
    }
    state.counters["trackers"] = static_cast<double>(data.getTrackers().size());
}
BENCHMARK(BM_UserStateSaveAndLoad);

} // namespace
