// View commands: adding, placing, turning, moving and removing views, their
// collision settings and transform queries. param1 is the view id, except
// in command 297, where param1 selects and param2 is the id.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <cstdio>

namespace QuvPython {

namespace {

// The optional rotation type at the start of the message: the integer "%d"
// reads there (sscanf ignores the locale), 0 when none is read.
int leadingInt(const QuvCommandRecord& r)
{
    int value = 0;
    return r.message && std::sscanf(r.message, "%d", &value) == 1 ? value : 0;
}

PyObject* Cmd_AddView(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddView(r.param1)); }

// param2 -1 resets the node's physics, any other value the view's parts it names.
PyObject* Cmd_Node_Reset(const QuvCommandRecord& r)
{
    if (r.param2 == -1)
        quv().Node_Reset(r.param1);
    else
        quv().View_Reset(r.param1, static_cast<unsigned>(r.param2));
    return none();
}

PyObject* Cmd_View_SetEyeHeight(const QuvCommandRecord& r)
{
    quv().View_SetEyeHeight(r.param1, r.x, r.param2 != 0);
    return none();
}

PyObject* Cmd_View_SetGravity(const QuvCommandRecord& r)
{
    quv().View_SetGravity(r.param1, r.x);
    return none();
}

PyObject* Cmd_View_SetStepSize(const QuvCommandRecord& r)
{
    quv().View_SetStepSize(r.param1, r.x);
    return none();
}

PyObject* Cmd_View_SetCollisionBuffer(const QuvCommandRecord& r)
{
    quv().View_SetCollisionBuffer(r.param1, r.x);
    return none();
}

PyObject* Cmd_View_SetCollision(const QuvCommandRecord& r)
{
    quv().View_SetCollision(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_View_Move(const QuvCommandRecord& r)
{
    quv().View_Move(r.param1, r.x, r.y, r.z, static_cast<unsigned>(r.param2));
    return none();
}

PyObject* Cmd_View_SetTranslation(const QuvCommandRecord& r)
{
    quv().View_SetTranslation(r.param1, r.x, r.y, r.z, static_cast<unsigned>(toInt(r.q)), r.param2);
    return none();
}

PyObject* Cmd_View_SetRotationAxisAngle(const QuvCommandRecord& r)
{
    quv().View_SetRotationAxisAngle(r.param1, r.x, r.y, r.z, r.q, static_cast<unsigned>(r.param2), leadingInt(r));
    return none();
}

PyObject* Cmd_View_SetRotationEuler(const QuvCommandRecord& r)
{
    quv().View_SetRotationEuler(r.param1, r.x, r.y, r.z, static_cast<unsigned>(r.param2), toInt(r.q));
    return none();
}

PyObject* Cmd_View_SetVelocity(const QuvCommandRecord& r)
{
    quv().View_SetVelocity(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

PyObject* Cmd_View_GetVelocity(const QuvCommandRecord& r)
{
    return ResultBufferList(3, [&](float* out) { quv().View_GetVelocity(r.param1, out, r.param2); });
}

PyObject* Cmd_View_MoveRelative(const QuvCommandRecord& r)
{
    quv().View_MoveRelative(r.param1, r.param2);
    return none();
}

PyObject* Cmd_View_SetLookAt(const QuvCommandRecord& r)
{
    quv().View_SetLookAt(r.param1, r.x, r.y, r.z, r.q, static_cast<unsigned>(r.param2));
    return none();
}

PyObject* Cmd_View_SetScene(const QuvCommandRecord& r)
{
    quv().View_SetScene(r.param1, r.param2, toInt(r.x));
    return none();
}

PyObject* Cmd_View_SetMatrix(const QuvCommandRecord& r)
{
    quv().View_SetMatrix(r.param1, PendingMatrix().data(), static_cast<unsigned>(r.param2), toInt(r.x));
    return none();
}

PyObject* Cmd_View_SetRotationQuat(const QuvCommandRecord& r)
{
    quv().View_SetRotationQuat(r.param1, r.x, r.y, r.z, r.q, static_cast<unsigned>(r.param2), leadingInt(r));
    return none();
}

PyObject* Cmd_View_GetTransform(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int view = r.param2;
    const unsigned mode = static_cast<unsigned>(toInt(r.x));
    switch (r.param1)
    {
    case 0: return ResultBufferList(3, [&](float* out) { engine.View_GetTranslation(view, out); });
    case 2: return ResultBufferList(4, [&](float* out) { engine.View_GetRotationAxisAngle(view, out, mode); });
    case 3: return ResultBufferList(3, [&](float* out) { engine.View_GetRotationEuler(view, out, mode); });
    case 4: return ResultBufferList(4, [&](float* out) { engine.View_GetRotationQuat(view, out, mode); });
    case 6: return ResultBufferList(16, [&](float* out) { engine.View_GetMatrix(view, out, mode); });
    case 68: return PyLong_FromLong(engine.View_GetHeadLight(view));
    case 77: return PyLong_FromLong(engine.View_GetScene(view, toInt(r.x)));
    default: return none();
    }
}

PyObject* Cmd_View_Remove(const QuvCommandRecord& r) { return BoolObject(quv().View_Remove(r.param1)); }

} // namespace

void RegisterViewCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {30, &Cmd_AddView},
        {78, &Cmd_Node_Reset},
        {81, &Cmd_View_SetEyeHeight},
        {122, &Cmd_View_SetGravity},
        {123, &Cmd_View_SetStepSize},
        {124, &Cmd_View_SetCollisionBuffer},
        {125, &Cmd_View_SetCollision},
        {126, &Cmd_View_Move},
        {133, &Cmd_View_SetTranslation},
        {135, &Cmd_View_SetRotationAxisAngle},
        {136, &Cmd_View_SetRotationEuler},
        {137, &Cmd_View_SetVelocity},
        {138, &Cmd_View_GetVelocity},
        {139, &Cmd_View_MoveRelative},
        {142, &Cmd_View_SetLookAt},
        {147, &Cmd_View_SetScene},
        {153, &Cmd_View_SetMatrix},
        {157, &Cmd_View_SetRotationQuat},
        {297, &Cmd_View_GetTransform},
        {364, &Cmd_View_Remove},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
