// Particle-system commands: 405 hands the command of param2 with x, y, z to
// the particle systems under node param1 (the message names a sub-node).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

PyObject* Cmd_Node_CommandParticleSystem(const QuvCommandRecord& r)
{
    quv().Node_CommandParticleSystem(r.param1, r.param2, r.x, r.y, r.z, r.message, toInt(r.q));
    Py_RETURN_NONE;
}

} // namespace

void RegisterParticleCommands() { SetCommandHandler(405, &Cmd_Node_CommandParticleSystem); }

} // namespace QuvPython
