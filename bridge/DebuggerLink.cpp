#include "bridge/DebuggerLink.h"

#include "bridge/BridgeState.h"
#include "bridge/DebugClient.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "core/Quv.h"

#include <osg/ref_ptr>

#include <atomic>
#include <cstdio>

namespace QuvPython {

namespace {

// Touched with the interpreter lock held, or before the interpreter exists.
osg::ref_ptr<quv::DebugClient> g_link;
PyObject* g_debugger = nullptr; // quvbdb's Debugger, one reference
std::atomic<bool> g_cancelled{false};
int g_savedFloat = 0; // the display's float setting while held at a breakpoint

bool linkUsable(const quv::DebugClient* link) { return link && link->isOpen() && !g_cancelled.load(); }

PyObject* lostConnection()
{
    PyErr_SetString(PyExc_OSError, "Lost connection to debugger");
    return nullptr;
}

PyObject* debuggerSend(PyObject*, PyObject* args)
{
    int type = 0;
    const char* data = "";
    Py_ssize_t length = 0;
    if (!PyArg_ParseTuple(args, "i|s#:send", &type, &data, &length))
        return nullptr;
    // Our own reference: StopDebugger may drop the link while this waits.
    osg::ref_ptr<quv::DebugClient> link = g_link;
    if (!linkUsable(link.get()))
        return lostConnection();
    bool sent;
    {
        InterpreterUnlocked unlocked;
        sent = link->send(type, data, static_cast<std::size_t>(length));
    }
    if (!sent)
        return lostConnection();
    Py_RETURN_NONE;
}

PyObject* debuggerRecv(PyObject*, PyObject*)
{
    osg::ref_ptr<quv::DebugClient> link = g_link;
    if (!linkUsable(link.get()))
        return lostConnection();
    bool received;
    {
        InterpreterUnlocked unlocked;
        // A failed receive leaves the link closed: retrying would spin.
        received = link->receive();
    }
    if (!received || !linkUsable(link.get()))
        return lostConnection();
    const std::vector<char>& payload = link->buffer();
    // Built apart: "y#" would give None for the empty payload's null data.
    PyRef data(PyBytes_FromStringAndSize(payload.empty() ? "" : payload.data(),
                                         static_cast<Py_ssize_t>(payload.size())));
    if (!data)
        return nullptr;
    return Py_BuildValue("(iO)", link->type(), data.get());
}

PyObject* debuggerCancel(PyObject*, PyObject*)
{
    if (g_link)
        g_link->pipe()->cancel();
    g_cancelled.store(true);
    Py_RETURN_NONE;
}

PyObject* debuggerBeginBreak(PyObject*, PyObject*)
{
    if (!linkUsable(g_link.get()))
        return lostConnection();
    if (Quv* quv = engine())
    {
        quv->Frame_BeginPause();
        const int floating = quv->Display_GetFloat();
        if (floating != 0)
        {
            // The held script's window must not cover the environment.
            g_savedFloat = floating;
            quv->Display_SetFloat(0);
        }
    }
    Py_RETURN_NONE;
}

PyObject* debuggerEndBreak(PyObject*, PyObject*)
{
    if (!linkUsable(g_link.get()))
        return lostConnection();
    if (Quv* quv = engine())
    {
        if (g_savedFloat != 0)
        {
            quv->Display_SetFloat(g_savedFloat);
            g_savedFloat = 0;
        }
        quv->Frame_EndPause();
    }
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"send", debuggerSend, METH_VARARGS, "send(type, data=b'') sends one message to the debugger."},
    {"recv", debuggerRecv, METH_NOARGS, "recv() -> (type, data): waits for one message from the debugger."},
    {"cancel", debuggerCancel, METH_NOARGS, "cancel() ends the link and any waiting recv."},
    {"begin_break", debuggerBeginBreak, METH_NOARGS, "begin_break() pauses the frame time at a breakpoint."},
    {"end_break", debuggerEndBreak, METH_NOARGS, "end_break() resumes the frame time."},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef g_module = {PyModuleDef_HEAD_INIT, "_quvbdb", "The debugger link of the development environment.", -1,
                        g_methods, nullptr, nullptr, nullptr, nullptr};

// Puts _quvbdb into sys.modules; false with the error set.
bool installModule()
{
    PyRef module(PyModule_Create(&g_module));
    return module && PyDict_SetItemString(PyImport_GetModuleDict(), "_quvbdb", module.get()) == 0;
}

void releaseDebugger()
{
    PyObject* debugger = g_debugger;
    g_debugger = nullptr;
    Py_XDECREF(debugger);
}

} // namespace

bool IsDebuggerConnected() { return g_link && g_link->isOpen(); }

bool ConnectDebugger()
{
    if (IsDebuggerConnected())
        return true;
    StopDebugger();
    osg::ref_ptr<quv::DebugClient> client = new quv::DebugClient;
    if (client->connect())
        g_link = client;
    else
    {
        std::fputs("** ERROR: Failed to connect to debugger\n", stderr);
        std::fflush(stderr);
    }
    return g_link.valid();
}

void StartDebugger(bool atStart)
{
    if (!g_link)
        return;
    g_cancelled.store(false);
    if (!installModule())
    {
        PrintError();
        return;
    }
    PyRef quvbdb(PyImport_ImportModule("quvbdb"));
    if (!quvbdb)
    {
        PrintError();
        return;
    }
    PyRef debugger(PyObject_CallMethod(quvbdb.get(), "Debugger", nullptr));
    if (!debugger)
    {
        PrintError();
        return;
    }
    releaseDebugger();
    g_debugger = debugger.release();
    PyRef started(PyObject_CallMethod(g_debugger, "start", "O", atStart ? Py_True : Py_False));
    if (!started)
        PrintError();
}

void StopDebugger()
{
    if (!g_link)
        return;
    g_cancelled.store(true);
    if (g_debugger)
    {
        PyRef stopped(PyObject_CallMethod(g_debugger, "stop", nullptr));
        if (!stopped)
            PrintError();
        releaseDebugger();
    }
    // A script thread may still wait in recv with its own reference: it
    // must come back rather than hold the process at exit.
    g_link->pipe()->cancel();
    g_link = nullptr;
}

} // namespace QuvPython
