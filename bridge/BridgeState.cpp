#include "bridge/BridgeState.h"

#include "core/Quv.h"

namespace QuvPython {

namespace {

// QuitLoop may come from another thread while Cleanup destroys the engine:
// the pointer is read and cleared only under this lock.
std::mutex g_engineMutex;
Quv* g_engine = nullptr;

} // namespace

BridgeState& bridge()
{
    static BridgeState state;
    return state;
}

Quv* engine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    return g_engine;
}

Quv* createEngine()
{
    Quv* made = Quv::instance(false);
    std::lock_guard<std::mutex> lock(g_engineMutex);
    g_engine = made;
    return made;
}

void destroyEngine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (!g_engine)
        return;
    Quv::instance(true);
    g_engine = nullptr;
}

Quv& quv() { return *engine(); }

void quitEngine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (g_engine)
        g_engine->Quit();
}

} // namespace QuvPython
