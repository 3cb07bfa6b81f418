#pragma once
// The module _quvcore, the script's only way into the engine: _ipcSend packs
// its eight arguments into a command record for the current dispatcher, and
// _ipcSendEx runs an extended command. The profiled method table brackets
// both with the script profiler's pause and resume.

#include "bridge/PythonApi.h"

namespace QuvPython {

// The module's init function for PyImport_AppendInittab: the profiled table
// when the engine profiler is on at that moment, else the plain one.
PyObject* InitQuvCoreModule();

// _ipcSend(command, param1, param2, message, x, y, z, q) and _ipcSendEx(command, arguments),
// called with their positional arguments in place (a vector call: no tuple);
// keyword names refused; null with the script error set.
PyObject* IpcSend(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames);
PyObject* IpcSendEx(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames);

// Reads an int as _ipcSend reads command and param1 (int, bool, __index__
// objects, finite floats truncated; the 32-bit range); false, with no error
// set, for anything else.
bool ReadScriptInt(PyObject* object, int& value);

} // namespace QuvPython
