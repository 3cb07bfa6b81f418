// Physics and collision commands: collision shapes of nodes, forces, torques
// and velocities, the position, rotation and material of shapes, gravity,
// joints and the queries of the physics engine. param1 is the node id (the
// joint id of 355 and 357, the query of 280); without a physics engine the
// members do nothing and give their failure values. Every array a member
// fills starts zeroed, so a bad id reads as zeros. The rows that hand the
// engine a quv::Data record (226, 227, 356) treat a script object it leaves
// there as extension commands do.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/ExtensionCalls.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Data.h"
#include "core/Quv.h"
#include "scene/QuvIntersectInfo.h"

#include <array>
#include <list>
#include <memory>
#include <utility>

namespace QuvPython {

namespace {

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

// A command to the engine (param1 0), a node's body (1) or one of its shapes
// (2), with the data of the record queued by 325; without one, nothing.
PyObject* Cmd_Node_CommandPhysics(const QuvCommandRecord& r)
{
    QueuedExtensionData queued;
    if (!queued)
        return none();
    switch (r.param1)
    {
    case 0: quv().Physics_Command(queued.data); break;
    case 1: quv().Node_CommandPhysics(r.param2, queued.data); break;
    case 2: quv().Node_CommandShape(r.param2, toInt(r.x), queued.data); break;
    default: break;
    }
    return ReturnValueOf(queued.data);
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

PyObject* Cmd_Node_CollideSphere(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_CollideSphere(r.param1, r.x, r.message));
}

PyObject* Cmd_Node_CollideCapsule(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_CollideCapsule(r.param1, r.x, r.y, r.message));
}

PyObject* Cmd_Node_CollidePlane(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_CollidePlane(r.param1, r.x, r.y, r.z, r.q));
}

PyObject* Cmd_Node_CollideMesh(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_CollideMesh(r.param1, r.param2, r.message));
}

PyObject* Cmd_Node_CollideNone(const QuvCommandRecord& r)
{
    quv().Node_CollideNone(r.param1);
    return none();
}

PyObject* Cmd_Node_CollideCopy(const QuvCommandRecord& r)
{
    std::list<int> shapes;
    quv().Node_CollideCopy(r.param1, r.param2, shapes);
    return IdList(shapes);
}

PyObject* Cmd_Node_CollideFile(const QuvCommandRecord& r)
{
    quv().Node_CollideFile(r.param1, r.message);
    return none();
}

// A fresh record per call, so a call that fills nothing gives no earlier hit.
PyObject* Cmd_Node_Colliding(const QuvCommandRecord& r)
{
    std::list<QuvIntersectInfo> hit(1);
    const bool colliding = quv().Node_Colliding(r.param1, r.param2, hit.front());
    if (toBool(r.x))
        return IntersectResults(hit, true);
    return PyLong_FromLong(colliding ? 1 : 0);
}

PyObject* Cmd_Physics_SetGravity(const QuvCommandRecord& r)
{
    quv().Physics_SetGravity(r.x, r.y, r.z);
    return none();
}

// param2 selects; param1 is the joint.
PyObject* Cmd_PhysicsJoint_Set(const QuvCommandRecord& r)
{
    Quv& core = quv();
    const int joint = r.param1;
    switch (r.param2)
    {
    case 0: core.PhysicsJoint_SetEnabled(joint, toBool(r.x)); break;
    case 1: core.PhysicsJoint_Remove(joint); break;
    case 2: core.PhysicsJoint_SetPosition(joint, r.x, r.y, r.z, toBool(r.q)); break;
    case 3: core.PhysicsJoint_SetCollide(joint, toBool(r.x)); break;
    case 4: core.PhysicsJoint_SetAxis(joint, toInt(r.q), r.x, r.y, r.z); break;
    case 5: core.PhysicsJoint_SetAxisLimit(joint, toInt(r.x), r.y, r.z); break;
    case 6: core.PhysicsJoint_Reset(joint); break;
    case 7: core.PhysicsJoint_SetBreakMode(joint, toInt(r.x), r.y, r.z, toBool(r.q)); break;
    case 8: core.PhysicsJoint_SetAxisParam(joint, toInt(r.x), toInt(r.y), r.z); break;
    default: break;
    }
    return none();
}

// param2 selects; param1 is the joint.
PyObject* Cmd_PhysicsJoint_Get(const QuvCommandRecord& r)
{
    Quv& core = quv();
    const int joint = r.param1;
    switch (r.param2)
    {
    case 0: return BoolObject(core.PhysicsJoint_GetEnabled(joint));
    case 1:
    {
        float position[3] = {0.0f, 0.0f, 0.0f};
        core.PhysicsJoint_GetPosition(joint, position);
        return FloatList(position, 3);
    }
    case 2: return BoolObject(core.PhysicsJoint_GetCollide(joint));
    case 3:
    {
        float axis[3] = {0.0f, 0.0f, 0.0f};
        core.PhysicsJoint_GetAxis(joint, toInt(r.x), axis);
        return FloatList(axis, 3);
    }
    case 4:
    {
        float limits[2] = {0.0f, 0.0f};
        core.PhysicsJoint_GetAxisLimit(joint, toInt(r.x), limits[0], limits[1]);
        return FloatList(limits, 2);
    }
    case 5: return PyLong_FromLong(core.PhysicsJoint_GetBreakMode(joint));
    case 6: return PyFloat_FromDouble(core.PhysicsJoint_GetBreakThresh(joint));
    case 7: return PyFloat_FromDouble(core.PhysicsJoint_GetAccumThresh(joint));
    case 8: return PyFloat_FromDouble(core.PhysicsJoint_GetAccumDamage(joint));
    case 9: return PyFloat_FromDouble(core.PhysicsJoint_GetAxisParam(joint, toInt(r.x), toInt(r.y)));
    case 10: return PyLong_FromLong(core.PhysicsJoint_GetNode1(joint));
    case 11: return PyLong_FromLong(core.PhysicsJoint_GetNode2(joint));
    default: return none();
    }
}

// The line of 1 runs from the extra vector (command 130) to x, y, z.
PyObject* Cmd_Physics_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 0:
    {
        float gravity[3] = {0.0f, 0.0f, 0.0f};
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
        {140, &Cmd_Node_CollideCopy},
        {141, &Cmd_Node_CollideFile},
        {215, &Cmd_Node_CollidePlane},
        {216, &Cmd_Node_CollideCapsule},
        {219, &Cmd_Node_CollideNone},
        {220, &Cmd_Node_Apply<&Quv::Node_ApplyForce>},
        {222, &Cmd_Node_Apply<&Quv::Node_ApplyTorque>},
        {223, &Cmd_Node_SetVelocityOf<&Quv::Node_SetAngularVelocity>},
        {226, &Cmd_Node_CommandPhysics},
        {227, &Cmd_AddWithData<&Quv::Node_CollideCustom>},
        {236, &Cmd_Node_ApplyForceAtPosition},
        {237, &Cmd_Node_SetShapePosition},
        {238, &Cmd_Node_SetShapeRotation},
        {240, &Cmd_Physics_SetGravity},
        {270, &Cmd_Node_CollideBox},
        {271, &Cmd_Node_CollideSphere},
        {272, &Cmd_Node_CollideMesh},
        {273, &Cmd_Node_Colliding},
        {280, &Cmd_Physics_Get},
        {288, &Cmd_Node_SetShapeMaterial},
        {320, &Cmd_Node_SetVelocityOf<&Quv::Node_SetVelocity>},
        {355, &Cmd_PhysicsJoint_Set},
        {356, &Cmd_CallWithData<&Quv::PhysicsJoint_Command>},
        {357, &Cmd_PhysicsJoint_Get},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
