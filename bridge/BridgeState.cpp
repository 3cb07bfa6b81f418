#include "bridge/BridgeState.h"

#include "core/Quv.h"

namespace QuvPython {

namespace {

// QuitLoop may come from another thread while Cleanup destroys the engine:
// making, destroying and quitting the engine take this lock. Every script
// command reads the pointer, so reading takes none; it turns null before the
// engine is destroyed.
std::mutex g_engineMutex;
std::atomic<Quv*> g_engine{nullptr};

} // namespace

BridgeState& bridge()
{
    static BridgeState state;
    return state;
}

Quv* engine() { return g_engine.load(std::memory_order_acquire); }

Quv* createEngine()
{
    Quv* made = Quv::instance(false);
    std::lock_guard<std::mutex> lock(g_engineMutex);
    g_engine.store(made, std::memory_order_release);
    return made;
}

void destroyEngine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (!g_engine.exchange(nullptr, std::memory_order_acq_rel))
        return;
    Quv::instance(true);
}

Quv& quv() { return *engine(); }

void quitEngine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (Quv* running = g_engine.load(std::memory_order_acquire))
        running->Quit();
}

} // namespace QuvPython
