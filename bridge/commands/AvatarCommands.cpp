// Avatar, bone and talking-face commands. The avatar, bone or face id comes
// in param1, except in the bone query 262 (selector in param1, bone in param2).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <array>
#include <utility>

namespace QuvPython {

namespace {

PyObject* Cmd_AddAvatar(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddAvatar(r.param1, r.param2, r.message, toInt(r.x)));
}

PyObject* Cmd_Avatar_SetLOD(const QuvCommandRecord& r)
{
    quv().Avatar_SetLOD(r.param1, r.x);
    return none();
}

PyObject* Cmd_Avatar_SetSpeed(const QuvCommandRecord& r)
{
    quv().Avatar_SetSpeed(r.param1, r.x, r.param2);
    return none();
}

// q 0 stores the delay in, start time and speed; q 1 runs the state with them.
PyObject* Cmd_Avatar_ExecuteState(const QuvCommandRecord& r)
{
    if (StoreSideRegisters(r) || toInt(r.q) != 1)
        return none();
    const std::array<float, 3>& stored = AvatarStateParams();
    quv().Avatar_ExecuteState(r.param1, r.param2, stored[0], r.x, r.y, toBool(r.z), stored[1], stored[2]);
    return none();
}

PyObject* Cmd_Avatar_BlendState(const QuvCommandRecord& r)
{
    quv().Avatar_BlendState(r.param1, r.param2, r.x, r.y);
    return none();
}

// The rows that hand (id, param2, x) to one member.
template <void (Quv::*Member)(int, int, float)>
PyObject* Cmd_IdParam2AndFloat(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, r.x);
    return none();
}

// The rows that hand the id of param1 alone to one member.
template <void (Quv::*Member)(int)>
PyObject* Cmd_IdOnly(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1);
    return none();
}

PyObject* Cmd_Avatar_Clear(const QuvCommandRecord& r)
{
    Quv& q = quv();
    switch (toInt(r.q))
    {
    case 0: q.Avatar_ClearState(r.param1, r.param2, r.x); break;
    case 1: q.Avatar_ClearCycle(r.param1, r.param2, r.x); break;
    case 2: q.Avatar_ClearAction(r.param1, r.param2, r.x); break;
    case 3: return BoolObject(q.Avatar_ForceAnimationLoad(r.param1, r.param2));
    default: break;
    }
    return none();
}

PyObject* Cmd_Avatar_SetUpdateRate(const QuvCommandRecord& r)
{
    quv().Avatar_SetUpdateRate(r.param1, r.x);
    return none();
}

PyObject* Cmd_Avatar_GetBone(const QuvCommandRecord& r) { return PyLong_FromLong(quv().Avatar_GetBone(r.param1, r.message)); }

PyObject* Cmd_Bone_SetLock(const QuvCommandRecord& r)
{
    quv().Bone_SetLock(r.param1, r.param2 != 0, toBool(r.x));
    return none();
}

// The bone rows that hand (bone, x, y, z, param2) to one member.
template <void (Quv::*Member)(int, float, float, float, int)>
PyObject* Cmd_BoneVector(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

// The bone rows that hand (bone, x, y, z, q, param2) to one member.
template <void (Quv::*Member)(int, float, float, float, float, int)>
PyObject* Cmd_BoneFourFloats(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x, r.y, r.z, r.q, r.param2);
    return none();
}

PyObject* Cmd_Bone_SetOffset(const QuvCommandRecord& r)
{
    quv().Bone_SetOffset(r.param1, r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_Bone_SetMatrix(const QuvCommandRecord& r)
{
    quv().Bone_SetMatrix(r.param1, PendingMatrix().data(), r.param2);
    return none();
}

PyObject* Cmd_Bone_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int bone = r.param2;
    const int mode = toInt(r.x);
    switch (r.param1)
    {
    case 0: return ResultBufferList(3, [&](float* out) { q.Bone_GetTranslation(bone, out, mode); });
    case 2: return ResultBufferList(4, [&](float* out) { q.Bone_GetAxisAngle(bone, out, mode); });
    case 3: return ResultBufferList(3, [&](float* out) { q.Bone_GetEuler(bone, out, mode); });
    case 4: return ResultBufferList(4, [&](float* out) { q.Bone_GetQuat(bone, out, mode); });
    case 5: return ResultBufferList(6, [&](float* out) { q.Bone_GetLookVector(bone, out, mode); });
    case 6: return ResultBufferList(16, [&](float* out) { q.Bone_GetMatrix(bone, out, mode); });
    case 12: return IdsOf([&](std::list<int>& ids) { q.Bone_GetChildren(bone, ids); });
    case 13: return PyLong_FromLong(q.Bone_GetParent(bone));
    case 28: return StringObject(q.Bone_GetName(bone));
    case 64: return PyLong_FromLong(q.Bone_GetAvatar(bone));
    default: return PyLong_FromLong(0);
    }
}

PyObject* Cmd_AddFace(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddFace(r.param1, r.param2, r.message)); }

PyObject* Cmd_Face_LinkToAvatar(const QuvCommandRecord& r)
{
    quv().Face_LinkToAvatar(r.param1, r.param2, toInt(r.x));
    return none();
}

PyObject* Cmd_Avatar_SetMorph(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0: quv().Avatar_SetMeshMorph(r.param1, toInt(r.x), r.y); break;
    case 1: quv().Avatar_ClearMorph(r.param1); break;
    default: break;
    }
    return none();
}

} // namespace

void RegisterAvatarCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {26, &Cmd_AddAvatar},
        {82, &Cmd_Avatar_SetLOD},
        {83, &Cmd_Avatar_SetSpeed},
        {84, &Cmd_Avatar_ExecuteState},
        {85, &Cmd_Avatar_BlendState},
        {86, &Cmd_IdParam2AndFloat<&Quv::Avatar_SetState>},
        {95, &Cmd_IdOnly<&Quv::Face_Unlink>},
        {150, &Cmd_Avatar_Clear},
        {199, &Cmd_Avatar_SetUpdateRate},
        {228, &Cmd_BoneVector<&Quv::Bone_SetRotationEuler>},
        {229, &Cmd_Avatar_GetBone},
        {230, &Cmd_Bone_SetLock},
        {231, &Cmd_BoneFourFloats<&Quv::Bone_SetRotationAxisAngle>},
        {232, &Cmd_BoneFourFloats<&Quv::Bone_SetRotationQuat>},
        {233, &Cmd_BoneVector<&Quv::Bone_SetTranslation>},
        {260, &Cmd_Bone_SetOffset},
        {261, &Cmd_Bone_SetMatrix},
        {262, &Cmd_Bone_Get},
        {269, &Cmd_AddFace},
        {274, &Cmd_IdParam2AndFloat<&Quv::Face_SetMorph>},
        {277, &Cmd_Face_LinkToAvatar},
        {290, &Cmd_IdOnly<&Quv::Face_ClearMorph>},
        {298, &Cmd_IdParam2AndFloat<&Quv::Avatar_SetAnimationTime>},
        {335, &Cmd_BoneFourFloats<&Quv::Bone_SetLookAt>},
        {359, &Cmd_Avatar_SetMorph},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
