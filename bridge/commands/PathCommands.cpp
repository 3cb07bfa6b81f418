// Animation path, control point and node animation commands. A path or
// control point id comes in param1; the node commands 256 and 257 take the
// selector in param1, the node in param2, the animation's name in the message
// and int(q) last.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "core/Quv.h"

#include <utility>

namespace QuvPython {

namespace {

PyObject* Cmd_Path_Set(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int path = r.param1;
    switch (r.param2)
    {
    case 1: q.Path_SetTime(path, r.x); break;
    case 2: q.Path_ClearControlPoints(path, toBool(r.x)); break;
    case 3: q.Path_RemoveControlPoint(path, toInt(r.x), toBool(r.y)); break;
    case 4: q.Path_AddEvent(path, r.message, toInt(r.x), r.y); break;
    case 5: q.Path_ClearEvents(path); break;
    case 6: q.Path_RemoveEvent(path, r.message); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Path_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int path = r.param1;
    const int index = toInt(r.x);
    switch (r.param2)
    {
    case 1: return PyFloat_FromDouble(q.Path_GetDuration(path));
    case 2: return PyFloat_FromDouble(q.Path_GetTime(path));
    case 3: return PyFloat_FromDouble(q.Path_GetSpeed(path));
    case 4: return PyLong_FromLong(q.Path_GetLoopMode(path));
    case 5: return PyLong_FromLong(q.Path_GetAutoRotate(path));
    case 6: return PyLong_FromLong(q.Path_GetInterpolationMode(path, index));
    case 7: return PyLong_FromLong(q.Path_GetControlPointCount(path));
    case 8: return PyLong_FromLong(q.Path_GetControlPoint(path, index));
    case 9: return PyFloat_FromDouble(q.Path_GetControlPointTime(path, index));
    case 10: return PyFloat_FromDouble(q.Path_GetConstantSpeed(path, index));
    case 11: return PyLong_FromLong(q.Path_GetConstantSpeedMode(path, index));
    case 12: return PyLong_FromLong(q.Path_GetPaused(path));
    case 13: return ResultBufferList(16, [&](float* out) { q.Path_GetMatrixAtTime(path, r.x, out); });
    case 14: return PyFloat_FromDouble(q.Path_GetDistance(path));
    case 15: return PyFloat_FromDouble(q.Path_GetDistanceAtTime(path, r.x));
    case 16: return PyFloat_FromDouble(q.Path_GetTimeAtDistance(path, r.x));
    case 17: return PyFloat_FromDouble(q.Path_GetDistanceAtControlPoint(path, index));
    case 18: return PyFloat_FromDouble(q.Path_GetTimeAtControlPoint(path, index));
    default: return none();
    }
}

PyObject* Cmd_Path_Remove(const QuvCommandRecord& r)
{
    quv().Path_Remove(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_AddAnimationPath(const QuvCommandRecord&) { return PyLong_FromLong(quv().AddAnimationPath()); }

PyObject* Cmd_AddControlPoint(const QuvCommandRecord&) { return PyLong_FromLong(quv().AddControlPoint()); }

PyObject* Cmd_Path_AddControlPoint(const QuvCommandRecord& r)
{
    quv().Path_AddControlPoint(r.param1, r.param2, r.x);
    return none();
}

// The rows that hand (id, param2) to one member.
template <void (Quv::*Member)(int, int)>
PyObject* Cmd_IdAndParam2(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2);
    return none();
}

// The rows that hand (id, param2, int(x)) to one member.
template <void (Quv::*Member)(int, int, int)>
PyObject* Cmd_IdParam2AndInt(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, toInt(r.x));
    return none();
}

PyObject* Cmd_Path_SetSpeed(const QuvCommandRecord& r)
{
    quv().Path_SetSpeed(r.param1, r.x);
    return none();
}

// The control point rows that hand (point, channel, x, y, z, q) to one member.
template <void (Quv::*Member)(int, int, float, float, float, float)>
PyObject* Cmd_ControlPointData(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_Node_SetAnimation(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int node = r.param2;
    const int flags = toInt(r.q);
    switch (r.param1)
    {
    case 3: q.Node_SetAnimationTime(node, r.x, r.message, flags); break;
    case 4: q.Node_SetAnimationFrame(node, toInt(r.x), r.message, flags); break;
    case 5: q.Node_SetAnimationState(node, toInt(r.x), r.message, flags); break;
    case 6: q.Node_SetAnimationLoopMode(node, toInt(r.x), r.message, flags); break;
    case 7: q.Node_SetAnimationSpeed(node, r.x, r.message, flags); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Node_GetAnimation(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int node = r.param2;
    const int flags = toInt(r.q);
    switch (r.param1)
    {
    case 0:
        return TextsOf([&](std::list<std::string>& names) { q.Node_GetAnimationNames(node, names, r.message, flags); });
    case 1: return PyFloat_FromDouble(q.Node_GetAnimationDuration(node, r.message, flags));
    case 2: return PyLong_FromLong(q.Node_GetAnimationFrameCount(node, r.message, flags));
    case 3: return PyFloat_FromDouble(q.Node_GetAnimationTime(node, r.message, flags));
    case 4: return PyLong_FromLong(q.Node_GetAnimationFrame(node, r.message, flags));
    case 5: return PyLong_FromLong(q.Node_GetAnimationState(node, r.message, flags));
    case 6: return PyLong_FromLong(q.Node_GetAnimationLoopMode(node, r.message, flags));
    case 7: return PyFloat_FromDouble(q.Node_GetAnimationSpeed(node, r.message, flags));
    default: return none();
    }
}

PyObject* Cmd_Path_SetConstantSpeed(const QuvCommandRecord& r)
{
    quv().Path_SetConstantSpeed(r.param1, r.param2, toInt(r.x), r.y);
    return none();
}

PyObject* Cmd_Path_Reset(const QuvCommandRecord& r)
{
    quv().Path_Reset(r.param1);
    return none();
}

PyObject* Cmd_ControlPoint_Remove(const QuvCommandRecord& r)
{
    quv().ControlPoint_Remove(r.param1);
    return none();
}

} // namespace

void RegisterPathCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {93, &Cmd_Path_Set},
        {94, &Cmd_Path_Get},
        {134, &Cmd_Path_Remove},
        {243, &Cmd_AddAnimationPath},
        {244, &Cmd_AddControlPoint},
        {245, &Cmd_Path_AddControlPoint},
        {246, &Cmd_IdAndParam2<&Quv::Path_SetLoopMode>},
        {247, &Cmd_IdAndParam2<&Quv::Path_SetAutoRotate>},
        {248, &Cmd_IdParam2AndInt<&Quv::Path_SetInterpolationMode>},
        {249, &Cmd_Path_SetSpeed},
        {250, &Cmd_IdAndParam2<&Quv::Path_SetPaused>},
        {251, &Cmd_IdAndParam2<&Quv::Path_ComputeTangents>},
        {252, &Cmd_ControlPointData<&Quv::ControlPoint_SetData>},
        {253, &Cmd_ControlPointData<&Quv::ControlPoint_SetDataIn>},
        {254, &Cmd_ControlPointData<&Quv::ControlPoint_SetDataOut>},
        {255, &Cmd_IdParam2AndInt<&Quv::ControlPoint_SetInterpolationMode>},
        {256, &Cmd_Node_SetAnimation},
        {257, &Cmd_Node_GetAnimation},
        {263, &Cmd_Path_SetConstantSpeed},
        {289, &Cmd_Path_Reset},
        {295, &Cmd_ControlPoint_Remove},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
