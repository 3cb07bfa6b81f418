#include "bridge/PythonApi.h"

#include "bridge/ExtendedCommands.h"

#include "bridge/ExtendedCommandHandlers.h"
#include "bridge/events/EventExtendedCommands.h"
#include "bridge/events/PyCameraHandler.h"

#include <array>

namespace QuvPython {

namespace {

std::array<ExtendedHandler, ExtendedCommandCount + 1> g_extended{
    nullptr,
    &ExCmd_Callback,
    &ExCmd_Director,
    &ExCmd_TriggerEvent,
    &ExCmd_SetCameraHandler,
    &ExCmd_SetClusterMask,
    &ExCmd_PostEvent,
    &ExCmd_PostFunctionCall,
    &ExCmd_CompareVersions,
    &ExCmd_AddObjectEventHandler,
    &ExCmd_RemoveObjectEventHandler,
    &ExCmd_SendObjectEvent,
};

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
