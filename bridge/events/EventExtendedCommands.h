#pragma once
// The extended commands of the event bridge: registering script callbacks,
// raising and posting events, and per-object script handlers.

#include "bridge/PythonApi.h"

namespace QuvPython {

// 1 "iOKii": event id, callable (None clears), cluster mask, event-class id,
// priority; returns 1.
PyObject* ExCmd_Callback(PyObject* arguments);
// 3 "iO": sends an event with the argument list now; 1 when a handler
// stopped it, plus 2 when one marked it handled.
PyObject* ExCmd_TriggerEvent(PyObject* arguments);
// 6 "iO": posts an event with the argument list; None.
PyObject* ExCmd_PostEvent(PyObject* arguments);
// 9 "iiiOi": object id, object type, event id, callable, priority; None.
PyObject* ExCmd_AddObjectEventHandler(PyObject* arguments);
// 10 "iiiO": object id, object type, event id, callable; None.
PyObject* ExCmd_RemoveObjectEventHandler(PyObject* arguments);
// 11 "iiiO": object id, object type, event id, argument list; as command 3.
PyObject* ExCmd_SendObjectEvent(PyObject* arguments);

} // namespace QuvPython
