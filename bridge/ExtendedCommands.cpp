#include "bridge/PythonApi.h"

#include "bridge/ExtendedCommands.h"

#include <array>

namespace QuvPython {

namespace {

// Stand-in: the extended commands are not built yet, so every number answers None.
std::array<ExtendedHandler, ExtendedCommandCount + 1> g_extended{};

} // namespace

void SetExtendedHandler(int command, ExtendedHandler handler)
{
    if (command >= 1 && command <= ExtendedCommandCount)
        g_extended[command] = handler;
}

PyObject* RunExtendedCommand(int command, PyObject* arguments)
{
    if (command >= 1 && command <= ExtendedCommandCount && g_extended[command])
        return g_extended[command](arguments);
    Py_RETURN_NONE;
}

} // namespace QuvPython
