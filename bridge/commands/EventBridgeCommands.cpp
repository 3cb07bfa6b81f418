#include "bridge/PythonApi.h"

#include "bridge/commands/CommandFamilies.h"

// The commands that drive the event bridge: timers and window messages of
// script event classes, event-class creation, director waits, script text,
// the debugger link, the timer time, the view handler and the cluster
// messages a master sends to its clients.

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/DebuggerLink.h"
#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "bridge/Directors.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/PyEventClass.h"
#include "bridge/events/PyCameraHandler.h"
#include "bridge/events/ScriptEventArguments.h"
#include "cluster/PyClusterManager.h"
#include "core/Quv.h"

#include <string>

namespace QuvPython {

namespace {

PyEventHandler* classHandler(int classId)
{
    PyEventClass* eventClass = EventClassById(classId);
    return eventClass ? eventClass->handler() : nullptr;
}

PyObject* Cmd_Event_StartTimer(const QuvCommandRecord& r)
{
    if (PyEventHandler* handler = classHandler(toInt(r.y)))
        handler->startTimer(r.param1, static_cast<double>(r.x), r.param2);
    Py_RETURN_NONE;
}

PyObject* Cmd_Event_KillTimer(const QuvCommandRecord& r)
{
    if (PyEventHandler* handler = classHandler(r.param2))
        handler->killTimer(r.param1);
    Py_RETURN_NONE;
}

PyObject* Cmd_RunScriptText(const QuvCommandRecord& r)
{
    std::string text = "# coding: utf-8\n";
    if (r.message)
        text.append(r.message, r.messageSize > 0 ? static_cast<std::size_t>(r.messageSize) : 0u);
    PyObject* main = PyImport_AddModule("__main__");
    if (!main)
    {
        PrintError();
        Py_RETURN_NONE;
    }
    PyObject* dictionary = PyModule_GetDict(main);
    PyRef result(PyRun_String(text.c_str(), Py_file_input, dictionary, dictionary));
    if (!result)
        PrintError();
    Py_RETURN_NONE;
}

PyObject* Cmd_StartDebugger(const QuvCommandRecord&)
{
    if (!IsDebuggerConnected() && ConnectDebugger())
        StartDebugger(false);
    Py_RETURN_NONE;
}

PyObject* Cmd_ClusterMessage(const QuvCommandRecord& r)
{
    PyClusterManager::instance().handleMasterMessage(r);
    Quv* quv = engine();
    if (r.param1 == 1 && quv && quv->Option_Get("quv.dwm_composition", "").empty())
        quv->Option_Set("quv.dwm_composition", "0", false);
    Py_RETURN_NONE;
}

PyObject* Cmd_WaitFrames(const QuvCommandRecord& r)
{
    WaitFrames(r.param1);
    Py_RETURN_NONE;
}

PyObject* Cmd_WaitTime(const QuvCommandRecord& r)
{
    WaitTime(static_cast<double>(r.x));
    Py_RETURN_NONE;
}

PyObject* Cmd_WaitSignal(const QuvCommandRecord& r) { return KeyObject(WaitSignal(r.param1)); }

PyObject* Cmd_GetTimerElapsed(const QuvCommandRecord&) { return PyFloat_FromDouble(TimerElapsed()); }

PyObject* Cmd_SetForwardedEvent(const QuvCommandRecord& r)
{
    PyClusterManager::instance().setForwardedEvent(r);
    Py_RETURN_NONE;
}

PyObject* Cmd_ResourceContext_Resource(const QuvCommandRecord& r)
{
    if (r.param1 >= 0)
        return PyLong_FromLong(NewEventClass()->GetID());
    if (r.param2 != 0)
        RemoveEventClass(r.param2);
    Py_RETURN_NONE;
}

PyObject* Cmd_EndFrame(const QuvCommandRecord& r)
{
    PyClusterManager::instance().checkCommandCount(r);
    Py_RETURN_NONE;
}

PyObject* Cmd_Event_WindowMessage(const QuvCommandRecord& r)
{
    PyEventHandler* handler = classHandler(r.param1);
    if (!handler)
        Py_RETURN_NONE;
    switch (r.param2)
    {
    case 1:
        handler->callbacksEnabled = toInt(r.x) == -1 ? !handler->callbacksEnabled : toBool(r.x);
        break;
    case 2:
        return PyBool_FromLong(handler->callbacksEnabled ? 1 : 0);
    case 3:
        InitThreads();
        handler->addWindowMessage(static_cast<unsigned>(toInt(r.x)));
        break;
    case 4:
        handler->removeWindowMessage(static_cast<unsigned>(toInt(r.x)));
        break;
    case 5:
        handler->clearWindowMessages();
        break;
    default:
        break;
    }
    Py_RETURN_NONE;
}

} // namespace

void RegisterEventBridgeCommands()
{
    SetCommandHandler(1, &Cmd_Event_StartTimer);
    SetCommandHandler(62, &Cmd_Event_KillTimer);
    SetCommandHandler(77, &Cmd_RunScriptText);
    SetCommandHandler(80, &Cmd_StartDebugger);
    SetCommandHandler(92, &Cmd_ClusterMessage);
    SetCommandHandler(160, &Cmd_WaitFrames);
    SetCommandHandler(210, &Cmd_WaitTime);
    SetCommandHandler(225, &Cmd_WaitSignal);
    SetCommandHandler(267, &Cmd_GetTimerElapsed);
    SetCommandHandler(299, &Cmd_SetForwardedEvent);
    SetCommandHandler(314, &Cmd_ResourceContext_Resource);
    SetCommandHandler(326, &Cmd_EndFrame);
    SetCommandHandler(358, &Cmd_ViewHandler);
    SetCommandHandler(376, &Cmd_Event_WindowMessage);
}

} // namespace QuvPython
