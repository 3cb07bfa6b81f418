#pragma once
// The bridge's own extended commands: director, cluster mask, posted call,
// version comparison (bridge/ExtendedCommands.h holds the table).

#include "bridge/PythonApi.h"

namespace QuvPython {

// 2 "OOO": starts a director running callable(*arguments, **keywords); None.
PyObject* ExCmd_Director(PyObject* arguments);
// 5: the argument is the mask itself; stores it and returns the previous one.
PyObject* ExCmd_SetClusterMask(PyObject* value);
// 7 "OOO": posts callable(*arguments, **keywords) to the main thread; None.
PyObject* ExCmd_PostFunctionCall(PyObject* arguments);
// 8 "ss": -1, 0 or 1 as version a is older than, equal to or newer than b.
PyObject* ExCmd_CompareVersions(PyObject* arguments);

} // namespace QuvPython
