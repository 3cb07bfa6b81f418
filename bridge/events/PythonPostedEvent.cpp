#include "bridge/PythonApi.h"

#include "bridge/events/PythonPostedEvent.h"

#include "bridge/events/ScriptEventDispatch.h"

PythonPostedEvent::PythonPostedEvent(int eventId, PyObject* arguments) : quv::Event(eventId), _arguments(arguments)
{
    Py_INCREF(_arguments);
    insertValue<PyObject*>(QuvPython::PythonEventObjectKey, _arguments);
}

PythonPostedEvent::~PythonPostedEvent() { QuvPython::DecRefLocked(_arguments); }
