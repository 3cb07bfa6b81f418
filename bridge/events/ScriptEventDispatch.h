#pragma once
// The event bridge's delivery: every event of the hub passes through
// DispatchScriptEvent, which builds the argument list that script handlers
// receive when one wants the event, keeps it in the event under
// "PythonEventObject" while the target runs, and records the times and
// signals that ride on deliveries.
//
// Each thread has its own stack of deliveries in progress (directors, the
// window thread and the main thread during a lock-free draw all deliver).

#include "bridge/PythonApi.h"

#include "core/EventIds.h"

namespace quv {
class Event;
class EventHandler;
} // namespace quv

namespace QuvPython {

// The data key under which an event carries its script argument list.
extern const char* const PythonEventObjectKey;

// Delivers the event to the target (a list of the event's id: kind 1; one
// handler: kind 2) exactly once, with the script argument list in place when
// a script handler wants it.
void DispatchScriptEvent(const quv::Event& event, quv::EventHandler* target, int kind);

// Id of the innermost event being delivered on the calling thread; -1 when none.
int CurrentEventId();
// On the innermost event of the calling thread: bit 0 sets the stop mark,
// bit 1 the second (handled) mark; nothing when the thread delivers none.
void SetCurrentEventMarks(int flags);

// Script callbacks registered per built-in id 0..38; 0 for other ids.
int ScriptHandlerCount(int eventId);
// Adds delta to the counter of a built-in id; other ids are ignored.
void AddScriptHandlerCount(int eventId, int delta);
// Sets every counter to 0 (interpreter start).
void ZeroScriptHandlerCounts();

// Asks the next outermost main-thread delivery to drop per-object script
// handlers that no object holds any more.
void RequestFuncHandlerSweep();

// The handler-call rule: calls the callable with the event's argument list,
// else with an input event object (ids 0..4, 13, 23), else not at all; prints
// what it raises. A result that is the True object itself sets the event's
// stop mark. Needs the interpreter lock.
void CallScriptHandler(PyObject* callable, const quv::Event& event);

// Drops one reference to the object under the interpreter lock, from any
// thread; nothing once the interpreter has ended (the object went with it).
void DecRefLocked(PyObject* object);

} // namespace QuvPython
