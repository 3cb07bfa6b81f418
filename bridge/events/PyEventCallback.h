#pragma once
// PyEventCallback: the bridge's one callback of the event hub. Every delivery
// of the engine's events passes through its dispatch, which builds the
// script's argument list when a script handler wants the event, keeps it in
// the event while the target runs, and records the times and signals that
// ride on deliveries (bridge/events/ScriptEventDispatch.h).

#include "events/QuvEventManager.h"

class PyEventCallback : public QuvEventManager::Callback
{
public:
    // Calls target->handleEvent(event) exactly once.
    void dispatch(const quv::Event& event, quv::EventHandler* target, int kind) override;
    // Id of the innermost event being delivered on the calling thread; -1 when none.
    static int currentEventId();
    // On the innermost event of the calling thread: bit 0 sets the stop mark,
    // bit 1 the second mark; nothing when the thread delivers none.
    static void setCurrentEventMarks(int flags);
    // Forgets the script handlers that objects hold (before the interpreter
    // ends; interpreter lock held).
    static void clearFuncHandlers();
};

namespace QuvPython {
// Sets the per-event-id counters of script handlers to 0.
void ZeroHandlerCounters();
} // namespace QuvPython
