#include "bridge/PythonApi.h"

#include "bridge/events/ScriptEventDispatch.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/PyFuncEventHandler.h"
#include "bridge/events/ScriptEventArguments.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/Quv.h"

#include <array>
#include <atomic>
#include <vector>

namespace QuvPython {

const char* const PythonEventObjectKey = "PythonEventObject";

namespace {

struct DispatchEntry
{
    int eventId;
    const quv::Event* event;
};

// Each thread keeps its own stack, so nested and concurrent deliveries never
// share one; the vector is reused across deliveries.
thread_local std::vector<DispatchEntry> t_stack;

// Written under the interpreter lock; read by the delivering thread before it
// takes the lock, so the counters are atomic.
std::array<std::atomic<int>, QUV_BUILTIN_EVENT_COUNT> handlerCounts{};
std::atomic<bool> sweepPending{false};

bool builtin(int eventId) { return eventId >= 0 && eventId < QUV_BUILTIN_EVENT_COUNT; }

// The event's script argument list, borrowed; null when it carries none.
PyObject* storedArguments(const quv::Event& event)
{
    PyObject* const* stored = event.getValue<PyObject*>(PythonEventObjectKey);
    return stored ? *stored : nullptr;
}

void sweepWhenIdle()
{
    if (!sweepPending || !t_stack.empty())
        return;
    Quv* quv = engine();
    if (!quv || !quv->IsMainThread() || !bridge().interpreterRunning)
        return;
    sweepPending = false;
    InterpreterLock lock;
    SweepFuncHandlers();
}

// Builds the argument list and hands the event to the target. The list is
// stored in the event only for this pass: a second pass of the same event
// (an object's list, then the global list) finds the key gone and builds its
// own, so no pass ever sees a released object.
void deliver(const quv::Event& event, quv::EventHandler* target, int kind)
{
    int id = event.id;
    EventArgumentBuilder builder = builtin(id) ? EventArgumentBuilderFor(id) : nullptr;
    bool wanted = builder && (kind == 2 || ScriptHandlerCount(id) > 0) && bridge().interpreterRunning;
    InterpreterLock lock(wanted);
    // Only a wanted event gets an argument list, so it is built and released
    // under the lock.
    PyObject* arguments = builder ? builder(event, wanted) : nullptr;
    // The hub hands out const events; the bridge adds its one key for the
    // duration of the delivery, and only where the key is not already there,
    // so a script-raised event keeps its own object.
    quv::Event& writable = const_cast<quv::Event&>(event);
    bool stored = arguments && writable.insertValue<PyObject*>(PythonEventObjectKey, arguments);
    target->handleEvent(event);
    if (id == TIMER_EVENT)
    {
        Quv* quv = engine();
        if (quv)
            SetTimerElapsed(quv->Frame_GetElapsed());
    }
    if (stored)
        writable.eraseValue(PythonEventObjectKey);
    Py_XDECREF(arguments);
}

} // namespace

void DispatchScriptEvent(const quv::Event& event, quv::EventHandler* target, int kind)
{
    if (!target)
        return;
    t_stack.push_back({event.id, &event});
    deliver(event, target, kind);
    t_stack.pop_back();
    sweepWhenIdle();
}

int CurrentEventId() { return t_stack.empty() ? -1 : t_stack.back().eventId; }

void SetCurrentEventMarks(int flags)
{
    if (t_stack.empty())
        return;
    const quv::Event& event = *t_stack.back().event;
    if (flags & 1)
        event.setStop();
    if (flags & 2)
        event.setHandled();
}

int ScriptHandlerCount(int eventId) { return builtin(eventId) ? handlerCounts[eventId].load() : 0; }

void AddScriptHandlerCount(int eventId, int delta)
{
    if (builtin(eventId))
        handlerCounts[eventId] += delta;
}

void ZeroScriptHandlerCounts()
{
    for (std::atomic<int>& count : handlerCounts)
        count = 0;
}

void RequestFuncHandlerSweep() { sweepPending = true; }

void CallScriptHandler(PyObject* callable, const quv::Event& event)
{
    PyObject* arguments = storedArguments(event);
    PyObject* wrapped = nullptr;
    if (arguments && !PyTuple_Check(arguments))
    {
        // A script may raise an event with a list or another sequence; a call
        // takes only a tuple.
        wrapped = PySequence_Tuple(arguments);
        if (!wrapped)
        {
            PrintError();
            return;
        }
        arguments = wrapped;
    }
    else if (!arguments)
    {
        PyObject* object = InputEventObject(event);
        if (!object)
            return;
        wrapped = PyTuple_Pack(1, object);
        Py_DECREF(object);
        if (!wrapped)
        {
            PrintError();
            return;
        }
        arguments = wrapped;
    }
    PyObject* result = PyObject_Call(callable, arguments, nullptr);
    if (!result)
        PrintError();
    if (result == Py_True)
        event.setStop();
    Py_XDECREF(result);
    Py_XDECREF(wrapped);
}

void DecRefLocked(PyObject* object)
{
    if (!object || !bridge().interpreterRunning)
        return;
    InterpreterLock lock;
    Py_DECREF(object);
}

} // namespace QuvPython
