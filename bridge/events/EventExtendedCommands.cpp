#include "bridge/PythonApi.h"

#include "bridge/events/EventExtendedCommands.h"

#include "bridge/BridgeState.h"
#include "bridge/ExtendedArguments.h"
#include "bridge/PyRef.h"
#include "bridge/events/PyEventClass.h"
#include "bridge/events/PyFuncEventHandler.h"
#include "bridge/events/PythonPostedEvent.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "cluster/PyClusterManager.h"
#include "core/Event.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

bool isStringObject(PyObject* object) { return PyUnicode_Check(object) || PyBytes_Check(object); }

// Whether the callable is a method bound to an instance of quv.EventClass.
bool isEventClassMethod(PyObject* callable)
{
    if (!PyMethod_Check(callable))
        return false;
    PyObject* modules = PyImport_GetModuleDict();
    PyObject* quvModule = modules ? PyDict_GetItemString(modules, "quv") : nullptr;
    if (!quvModule)
        return false;
    PyRef eventClass(PyObject_GetAttrString(quvModule, "EventClass"));
    if (!eventClass)
    {
        PyErr_Clear();
        return false;
    }
    int result = PyObject_IsInstance(PyMethod_GET_SELF(callable), eventClass.get());
    if (result < 0)
    {
        PyErr_Clear();
        return false;
    }
    return result == 1;
}

// 1 for the stop mark, plus 2 for the handled mark.
PyObject* markResult(const quv::Event& event)
{
    return PyLong_FromLong((event.stop ? 1 : 0) + (event.handled ? 2 : 0));
}

// The callable of commands 9 and 10; null with the TypeError when it is none.
PyObject* eventFunction(PyObject* callable)
{
    if (callable == Py_None || !PyCallable_Check(callable))
    {
        PyErr_SetString(PyExc_TypeError, "Event function object is not callable");
        return nullptr;
    }
    return callable;
}

} // namespace

PyObject* ExCmd_Callback(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iOKii"))
        return nullptr;
    int eventId = args.intAt(0);
    PyObject* callable = args.objectAt(1);
    std::uint64_t mask = args.maskAt(2);
    int classId = args.intAt(3);
    int priority = args.intAt(4);
    if (isStringObject(callable))
    {
        PyErr_SetString(PyExc_TypeError,
            "Callback definitions require function pointers not string names. Remove quotes around function name.");
        return nullptr;
    }
    if (!PyCallable_Check(callable))
        callable = nullptr;
    PyEventClass* eventClass = EventClassById(classId);
    if (!eventClass)
        return PyLong_FromLong(1);
    if (classId != 0)
    {
        eventClass->handler()->setCallback(eventId, callable, priority);
        return PyLong_FromLong(1);
    }
    if (callable && isEventClassMethod(callable))
    {
        PyErr_SetString(PyExc_TypeError,
            "quv.EventClass instance method passed to quv.callback(), use self.callback() instead");
        return nullptr;
    }
    if (mask & 1u)
        eventClass->handler()->setCallback(eventId, callable, priority);
    if (mask > 1u)
        PyClusterManager::instance().setClientEventCallback(eventId, priority, mask, callable);
    return PyLong_FromLong(1);
}

PyObject* ExCmd_TriggerEvent(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iO"))
        return nullptr;
    quv::Event event(args.intAt(0));
    event.insertValue<PyObject*>(PythonEventObjectKey, args.objectAt(1));
    if (Quv* quv = engine())
        quv->Event_Trigger(event);
    return markResult(event);
}

PyObject* ExCmd_PostEvent(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iO"))
        return nullptr;
    if (Quv* quv = engine())
        quv->Event_Post(new PythonPostedEvent(args.intAt(0), args.objectAt(1)));
    Py_RETURN_NONE;
}

PyObject* ExCmd_AddObjectEventHandler(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iiiOi"))
        return nullptr;
    PyObject* callable = eventFunction(args.objectAt(3));
    if (!callable)
        return nullptr;
    PyFuncEventHandler* handler = PyFuncEventHandler::get(callable);
    Quv* quv = engine();
    if (quv && handler)
        quv->Object_AddEventHandler(args.intAt(0), args.intAt(1), args.intAt(2), handler, args.intAt(4));
    Py_RETURN_NONE;
}

PyObject* ExCmd_RemoveObjectEventHandler(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iiiO"))
        return nullptr;
    PyObject* callable = eventFunction(args.objectAt(3));
    if (!callable)
        return nullptr;
    PyFuncEventHandler* handler = PyFuncEventHandler::get(callable);
    Quv* quv = engine();
    if (quv && handler)
        quv->Object_RemoveEventHandler(args.intAt(0), args.intAt(1), args.intAt(2), handler);
    RequestFuncHandlerSweep();
    Py_RETURN_NONE;
}

PyObject* ExCmd_SendObjectEvent(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "iiiO"))
        return nullptr;
    quv::Event event(args.intAt(2));
    event.insertValue<PyObject*>(PythonEventObjectKey, args.objectAt(3));
    if (Quv* quv = engine())
        quv->Object_SendEvent(args.intAt(0), args.intAt(1), event);
    return markResult(event);
}

} // namespace QuvPython
