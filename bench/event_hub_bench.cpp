// Cost of the event hub's two hot paths: a synchronous send to a list of
// handlers, and a burst of posted events drained by one flush.

#include "core/EventIds.h"
#include "events/QuvEventManager.h"

#include <benchmark/benchmark.h>

namespace {

class CountingHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override { sum += event.id; }
    long sum = 0;
};

void BM_SendToTenHandlers(benchmark::State& state)
{
    QuvEventManager& hub = QuvEventManager::get();
    std::vector<osg::ref_ptr<CountingHandler>> handlers;
    for (int i = 0; i < 10; ++i)
    {
        handlers.push_back(new CountingHandler);
        hub.addHandler(UPDATE_EVENT, handlers.back().get(), i % 3);
    }
    const quv::Event event(UPDATE_EVENT);
    for (auto _ : state)
        hub.sendEvent(event);
    benchmark::DoNotOptimize(handlers.front()->sum);
    state.SetItemsProcessed(state.iterations() * 10);
    hub.clearHandlers();
}
BENCHMARK(BM_SendToTenHandlers);

void BM_PostAndFlush10000(benchmark::State& state)
{
    constexpr int kEvents = 10000;
    QuvEventManager& hub = QuvEventManager::get();
    osg::ref_ptr<CountingHandler> handler = new CountingHandler;
    hub.addHandler(MEDIA_EVENT, handler.get(), 0);
    for (auto _ : state)
    {
        for (int i = 0; i < kEvents; ++i)
            hub.postEvent(new quv::Event(MEDIA_EVENT));
        hub.flushPostedEvents(true);
    }
    benchmark::DoNotOptimize(handler->sum);
    state.SetItemsProcessed(state.iterations() * kEvents);
    hub.clearHandlers();
}
BENCHMARK(BM_PostAndFlush10000);

} // namespace
