// Physics and collision commands: forces, torques and velocities of nodes,
// and the position, rotation and material of their collision shapes.
// param1 is the node id; without a physics engine the members do nothing.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <memory>
#include <utility>

namespace QuvPython {

namespace {

PyObject* none() { Py_RETURN_NONE; }

// Force and torque: the vector, its value and the frame mode.
template <void (Quv::*Member)(int, float, float, float, float, int)>
PyObject* Cmd_Node_Apply(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x, r.y, r.z, r.q, r.param2);
    return none();
}

// Linear and angular velocity: the vector and the frame mode.
template <void (Quv::*Member)(int, float, float, float, int)>
PyObject* Cmd_Node_SetVelocityOf(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

// The position and its frame mode come from the record queued by 325.
PyObject* Cmd_Node_ApplyForceAtPosition(const QuvCommandRecord& r)
{
    std::unique_ptr<QueuedRecord> position = PopExtraArgs();
    if (!position)
        return none();
    const QuvCommandRecord& at = position->record;
    quv().Node_ApplyForceAtPosition(r.param1, r.x, r.y, r.z, r.q, r.param2, at.x, at.y, at.z, at.param1);
    return none();
}

PyObject* Cmd_Node_SetShapePosition(const QuvCommandRecord& r)
{
    quv().Node_SetShapePosition(r.param1, r.param2, r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_Node_SetShapeRotation(const QuvCommandRecord& r)
{
    quv().Node_SetShapeRotation(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_Node_SetShapeMaterial(const QuvCommandRecord& r)
{
    quv().Node_SetShapeMaterial(r.param1, r.param2, toInt(r.x), r.y);
    return none();
}

} // namespace

void RegisterPhysicsCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {220, &Cmd_Node_Apply<&Quv::Node_ApplyForce>},
        {222, &Cmd_Node_Apply<&Quv::Node_ApplyTorque>},
        {223, &Cmd_Node_SetVelocityOf<&Quv::Node_SetAngularVelocity>},
        {236, &Cmd_Node_ApplyForceAtPosition},
        {237, &Cmd_Node_SetShapePosition},
        {238, &Cmd_Node_SetShapeRotation},
        {288, &Cmd_Node_SetShapeMaterial},
        {320, &Cmd_Node_SetVelocityOf<&Quv::Node_SetVelocity>},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
