// The commands that drive the bridge itself rather than an engine object.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"

namespace QuvPython {

namespace {

PyObject* Cmd_SetDrawHoldsLock(const QuvCommandRecord& r)
{
    bridge().drawHoldsLock = r.param1 != 0;
    Py_RETURN_NONE;
}

} // namespace

void RegisterOtherCommands() { SetCommandHandler(330, &Cmd_SetDrawHoldsLock); }

} // namespace QuvPython
