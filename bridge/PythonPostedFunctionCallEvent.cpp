#include "bridge/PythonApi.h"

#include "bridge/PythonPostedFunctionCallEvent.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"

PythonPostedFunctionCallEvent::PythonPostedFunctionCallEvent(int eventId, PyObject* callable,
    PyObject* arguments, PyObject* keywords)
    : quv::Event(eventId), _callable(callable), _arguments(arguments), _keywords(keywords)
{
    Py_INCREF(_callable);
    Py_INCREF(_arguments);
    Py_XINCREF(_keywords);
}

PythonPostedFunctionCallEvent::~PythonPostedFunctionCallEvent()
{
    // The references cannot be given back once the interpreter has ended.
    if (!QuvPython::bridge().interpreterRunning)
        return;
    QuvPython::InterpreterLock lock;
    PyObject* result = PyObject_Call(_callable, _arguments, _keywords);
    if (!result)
        QuvPython::PrintError();
    Py_XDECREF(result);
    Py_DECREF(_callable);
    Py_DECREF(_arguments);
    Py_XDECREF(_keywords);
}
