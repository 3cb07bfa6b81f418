// Physics and collision commands: forces, torques and velocities of nodes,
// the box shape and the position, rotation and material of their collision
// shapes, and the queries of the physics engine. param1 is the node id (the
// query of 280); without a physics engine the members do nothing.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"
#include "scene/QuvIntersectInfo.h"

#include <array>
#include <list>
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

PyObject* Cmd_Node_CollideBox(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_CollideBox(r.param1, r.x, r.y, r.z, r.message));
}

// The line of 1 runs from the extra vector (command 130) to x, y, z.
PyObject* Cmd_Physics_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 0:
    {
        float gravity[3];
        quv().Physics_GetGravity(gravity);
        return FloatList(gravity, 3);
    }
    case 1:
    {
        const std::array<float, 3>& start = ExtraVector();
        std::list<QuvIntersectInfo> hits;
        if (r.param2 != 0)
        {
            quv().Physics_IntersectLineAll(start[0], start[1], start[2], r.x, r.y, r.z, hits);
            return IntersectResults(hits, false);
        }
        hits.emplace_back();
        quv().Physics_IntersectLine(start[0], start[1], start[2], r.x, r.y, r.z, hits.front());
        return IntersectResults(hits, true);
    }
    case 2:
    {
        std::list<int> ids;
        quv().Physics_IntersectNode(r.param2, ids);
        return IdList(ids);
    }
    case 3: return BoolObject(quv().Physics_GetEnabled());
    default: return none();
    }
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
        {270, &Cmd_Node_CollideBox},
        {280, &Cmd_Physics_Get},
        {288, &Cmd_Node_SetShapeMaterial},
        {320, &Cmd_Node_SetVelocityOf<&Quv::Node_SetVelocity>},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
