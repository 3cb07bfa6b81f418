#pragma once
// PyEventCallback: the bridge's one callback of the event hub. Every delivery
// of the engine's events passes through its dispatch, which builds the
// script's event object when a script handler wants the event and calls the
// target.

#include "events/QuvEventManager.h"

class PyEventCallback : public QuvEventManager::Callback
{
public:
    // Calls target->handleEvent(event) exactly once.
    void dispatch(const quv::Event& event, quv::EventHandler* target, int kind) override;
    // Forgets the script handlers that objects hold.
    static void clearFuncHandlers();
};

namespace QuvPython {
// Sets the per-event-id counters of script handlers to 0.
void ZeroHandlerCounters();
} // namespace QuvPython
