#include "bridge/PythonApi.h"

#include "bridge/ExtendedCommandHandlers.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtendedArguments.h"
#include "bridge/PyRef.h"
#include "bridge/PythonPostedFunctionCallEvent.h"
#include "bridge/QuvBridgeStrings.h"
#include "bridge/Directors.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

// A callable with its positional tuple and keyword dict, ready for a call.
struct ScriptCall
{
    PyObject* callable = nullptr;
    PyRef arguments;
    PyObject* keywords = nullptr; // borrowed from the script's tuple
};

// Reads "OOO"; null-callable parses raise notCallableText.
bool readScriptCall(PyObject* arguments, const char* notCallableText, ScriptCall& call)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "OOO"))
        return false;
    call.callable = args.objectAt(0);
    if (!PyCallable_Check(call.callable))
    {
        PyErr_SetString(PyExc_TypeError, notCallableText);
        return false;
    }
    call.arguments.reset(CallArgumentsTuple(args.objectAt(1)));
    return call.arguments && CallKeywords(args.objectAt(2), call.keywords);
}

} // namespace

PyObject* ExCmd_Director(PyObject* arguments)
{
    ScriptCall call;
    if (!readScriptCall(arguments, "Director function is not a callbbable object", call))
        return nullptr;
    StartDirector(call.callable, call.arguments.get(), call.keywords);
    Py_RETURN_NONE;
}

PyObject* ExCmd_SetClusterMask(PyObject* value)
{
    unsigned long long mask = static_cast<unsigned long long>(PyLong_AsLongLong(value));
    if (mask == static_cast<unsigned long long>(-1) && PyErr_Occurred())
    {
        PyErr_Clear();
        mask = PyLong_AsUnsignedLongLong(value);
        if (mask == static_cast<unsigned long long>(-1) && PyErr_Occurred())
        {
            PyErr_Clear();
            PyErr_SetString(PyExc_TypeError, "cluster mask must be an int or long");
            return nullptr;
        }
    }
    std::uint64_t previous = GetClusterMask();
    SetClusterMask(mask);
    if (Quv* quv = engine())
        quv->Cluster_SetMask(mask);
    return PyLong_FromUnsignedLongLong(previous);
}

PyObject* ExCmd_PostFunctionCall(PyObject* arguments)
{
    ScriptCall call;
    if (!readScriptCall(arguments, "Function is not a callbbable object", call))
        return nullptr;
    if (Quv* quv = engine())
    {
        quv->Event_Post(new PythonPostedFunctionCallEvent(bridge().callFunctionEventId, call.callable,
            call.arguments.get(), call.keywords));
    }
    Py_RETURN_NONE;
}

PyObject* ExCmd_CompareVersions(PyObject* arguments)
{
    ExtendedArguments args;
    if (!args.parse(arguments, "ss"))
        return nullptr;
    return PyLong_FromLong(CompareVersions(args.textAt(0), args.textAt(1)));
}


} // namespace QuvPython
