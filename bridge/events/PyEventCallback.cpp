#include "bridge/events/PyEventCallback.h"

// Stand-in: script handlers and script event objects are not built yet, so a delivery only reaches its target.
void PyEventCallback::dispatch(const quv::Event& event, quv::EventHandler* target, int)
{
    if (target)
        target->handleEvent(event);
}

// Stand-in: objects hold no script handlers yet.
void PyEventCallback::clearFuncHandlers() {}

namespace QuvPython {
// Stand-in: script handlers are not built yet, so there is nothing to count.
void ZeroHandlerCounters() {}
} // namespace QuvPython
