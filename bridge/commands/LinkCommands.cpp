// Link and linkable commands: make links and derived linkables, change and
// read links and their operators, read and write a linkable's position,
// orientation, scale and matrix, and attach linkables to users and windows.
// A linkable is addressed by (id, type); the handler holds one reference to
// it while the member runs, and an address that names nothing goes on as
// null. Values that do not fit the record come from the pending matrix.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Linkable.h"
#include "core/Quv.h"

#include <osg/ref_ptr>

#include <utility>

namespace QuvPython {

namespace {

using LinkableRef = osg::ref_ptr<quv::Linkable>;

LinkableRef linkable(int id, int type) { return LinkableRef(quv().Linkable_Get(id, type)); }

PyObject* Cmd_Link_SetOperator(const QuvCommandRecord& r)
{
    quv().Link_SetOperator(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_Linkable_Create(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (toInt(r.q))
    {
    case 0:
        return PyLong_FromLong(engine.Linkable_CreateMerged(linkable(r.param1, toInt(r.x)).get(),
                                                            linkable(r.param2, toInt(r.y)).get()));
    case 1: return PyLong_FromLong(engine.OTF_GetVertexLinkable(r.param1, r.param2));
    case 2: return PyLong_FromLong(engine.Linkable_CreateFlagged(linkable(r.param1, r.param2).get(), toInt(r.x)));
    case 3:
        return PyLong_FromLong(engine.Linkable_CreateBlend(linkable(r.param1, toInt(r.x)).get(),
                                                           linkable(r.param2, toInt(r.y)).get()));
    case 4: return PyLong_FromLong(engine.Node_GetTransformLinkable(r.param1, r.message));
    case 5:
        return PyLong_FromLong(
            engine.User_SetTracker(toInt(r.y), r.message, linkable(r.param1, r.param2).get(), toInt(r.x)));
    case 6: return PyLong_FromLong(engine.User_GetTracker(r.param1, r.message));
    default: return none();
    }
}

PyObject* Cmd_Link_Set(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int link = r.param1;
    switch (r.param2)
    {
    case 0: engine.Link_SetMask(link, toInt(r.x)); break;
    case 3: engine.Link_RemoveOperator(link, toInt(r.x)); break;
    case 4: engine.Link_SetOffset(link, r.x, r.y, r.z); break;
    case 5: engine.Link_Reset(link, toInt(r.x)); break;
    case 6: engine.Link_Remove(link); break;
    case 7: engine.Link_SetSourceFlag(link, toInt(r.x)); break;
    case 8: engine.Link_SetDestinationFlag(link, toInt(r.x)); break;
    case 9: return PyLong_FromLong(engine.Link_AddOperator(link, toInt(r.x), toInt(r.y), toInt(r.z)));
    case 10: engine.Link_SetSource(link, linkable(toInt(r.x), toInt(r.y)).get()); break;
    case 11: engine.Link_SetDestination(link, linkable(toInt(r.x), toInt(r.y)).get()); break;
    case 12: engine.Link_SetEnabled(link, toInt(r.x)); break;
    case 13: engine.Link_UpdateManual(link); break;
    case 14: engine.Link_SetSourceMaskOverride(link, toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Link_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int link = r.param1;
    // Zeroed per call: a member that writes nothing must not hand back stale values.
    float values[4] = {};
    switch (r.param2)
    {
    case 0: return PyLong_FromLong(engine.Link_GetMask(link));
    case 1: return PyLong_FromLong(engine.Link_GetSourceMask(link));
    case 2: return PyLong_FromLong(engine.Link_GetDestinationMask(link));
    case 4: engine.Link_GetOffset(link, values); return FloatList(values, 3);
    case 7: return PyLong_FromLong(engine.Link_GetSourceFlag(link));
    case 8: return PyLong_FromLong(engine.Link_GetDestinationFlag(link));
    case 9: engine.Link_GetOperator(link, toInt(r.x), values); return FloatList(values, 4);
    case 10: return LinkableRefTuple(engine.Link_GetSource(link));
    case 11: return LinkableRefTuple(engine.Link_GetDestination(link));
    case 12: return BoolObject(engine.Link_GetEnabled(link));
    case 14: return PyLong_FromLong(engine.Link_GetSourceMaskOverride(link));
    default: return none();
    }
}

PyObject* Cmd_Link_Create(const QuvCommandRecord& r)
{
    LinkableRef source = linkable(r.param1, toInt(r.x));
    LinkableRef destination = linkable(r.param2, toInt(r.y));
    return PyLong_FromLong(quv().Link_Create(source.get(), destination.get(), toInt(r.z)));
}

PyObject* Cmd_Linkable_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int id = r.param2;
    const int type = toInt(r.x);
    const int mode = toInt(r.y);
    float values[16] = {};
    switch (r.param1)
    {
    case 0: engine.Linkable_GetPosition(id, type, values, mode); return FloatList(values, 3);
    case 1: engine.Linkable_GetScale(id, type, values, mode); return FloatList(values, 3);
    case 2: engine.Linkable_GetAxisAngle(id, type, values, mode); return FloatList(values, 4);
    case 3: engine.Linkable_GetEuler(id, type, values, mode); return FloatList(values, 3);
    case 4: engine.Linkable_GetQuat(id, type, values, mode); return FloatList(values, 4);
    case 5: engine.Linkable_GetLine(id, type, values, mode, r.z); return FloatList(values, 6);
    case 6: engine.Linkable_GetMatrix(id, type, values, mode); return FloatList(values, 16);
    case 65: return PyLong_FromLong(engine.Linkable_GetSourceMask(id, type));
    case 66: return PyLong_FromLong(engine.Linkable_GetDestMask(id, type));
    case 87: return LinkableRefTuple(engine.ProxyLinkable_GetLinkable(id, type));
    case 88: return PyFloat_FromDouble(engine.BlendLinkable_GetBlend(id, type));
    case 99: return PyLong_FromLong(engine.FlagLinkable_GetFlag(id));
    default: return none();
    }
}

PyObject* Cmd_Window_SetStereo(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param2)
    {
    case 1: engine.Window_SetStereoOffsetHUD(r.param1, r.x); break;
    case 2:
    {
        const float vector[3] = {r.x, r.y, r.z};
        engine.Window_SetStereoIPDVector(r.param1, vector, toInt(r.q));
        break;
    }
    case 3: engine.Window_SetStereoIPDVector(r.param1, nullptr, 0); break;
    case 4:
        engine.Window_SetViewLinkable(r.param1, linkable(toInt(r.x), toInt(r.y)).get(), toInt(r.z), toInt(r.q));
        break;
    case 5: engine.Window_SetStereoSwap(r.param1, toInt(r.x)); break;
    case 6: engine.Window_SetScene(r.param1, toInt(r.x), toInt(r.y)); break;
    case 7: engine.Window_SetDefaultCanvas(r.param1, toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Linkable_Set(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int id = r.param1;
    const int type = toInt(r.x);
    const int mode = toInt(r.y);
    const std::array<float, 16>& m = PendingMatrix();
    switch (r.param2)
    {
    case 0: engine.Linkable_SetPosition(id, type, m[0], m[1], m[2], mode); break;
    case 1: engine.Linkable_SetScale(id, type, m[0], m[1], m[2], mode); break;
    case 2: engine.Linkable_SetAxisAngle(id, type, m[0], m[1], m[2], m[3], mode); break;
    case 3: engine.Linkable_SetEuler(id, type, m[0], m[1], m[2], mode); break;
    case 4: engine.Linkable_SetQuat(id, type, m[0], m[1], m[2], m[3], mode); break;
    case 6: engine.Linkable_SetMatrix(id, type, m.data(), mode); break;
    case 87: engine.ProxyLinkable_SetLinkable(id, toInt(r.z), linkable(toInt(r.x), toInt(r.y)).get()); break;
    case 88: engine.BlendLinkable_SetBlend(id, r.x, toInt(r.y)); break;
    case 99: engine.FlagLinkable_SetFlag(id, toInt(r.x)); break;
    default: break;
    }
    return none();
}

} // namespace

void RegisterLinkCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {209, &Cmd_Link_SetOperator}, {308, &Cmd_Linkable_Create}, {349, &Cmd_Link_Set},
        {350, &Cmd_Link_Get},         {351, &Cmd_Link_Create},     {352, &Cmd_Linkable_Get},
        {370, &Cmd_Window_SetStereo}, {371, &Cmd_Linkable_Set},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
