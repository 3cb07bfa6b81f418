#pragma once
// The extended commands 1 to 11 of _quvcore._ipcSendEx: script calls whose
// arguments do not fit a command record (callables, tuples, 64-bit masks).
// They do not pass through the dispatcher, the table or the cluster flags.

#include "bridge/PythonApi.h"

namespace QuvPython {

constexpr int ExtendedCommandCount = 11;

// An extended command: a new reference to its result, or null with an error set.
using ExtendedHandler = PyObject* (*)(PyObject* arguments);

// Puts the handler of extended command 1..11; other numbers are ignored.
void SetExtendedHandler(int command, ExtendedHandler handler);
// Runs extended command 1..11 with its argument object; None for any other
// number and for a number without a handler.
PyObject* RunExtendedCommand(int command, PyObject* arguments);

} // namespace QuvPython
