#include "bridge/PythonApi.h"

#include "bridge/events/PyEventCallback.h"

#include "bridge/events/PyFuncEventHandler.h"
#include "bridge/events/ScriptEventDispatch.h"

void PyEventCallback::dispatch(const quv::Event& event, quv::EventHandler* target, int kind)
{
    QuvPython::DispatchScriptEvent(event, target, kind);
}

int PyEventCallback::currentEventId() { return QuvPython::CurrentEventId(); }

void PyEventCallback::setCurrentEventMarks(int flags) { QuvPython::SetCurrentEventMarks(flags); }

void PyEventCallback::clearFuncHandlers() { QuvPython::ClearFuncHandlers(); }

namespace QuvPython {
void ZeroHandlerCounters() { ZeroScriptHandlerCounts(); }
} // namespace QuvPython
