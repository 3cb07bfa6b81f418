// Node commands: create scene nodes, arrange them, place, show, colour and
// query them. param1 is the node id; x, y, z (and q) carry a vector or a
// quaternion; the message names a sub-node ("" for the node itself).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNodeStats.h"

#include <list>

namespace QuvPython {

namespace {

PyObject* Cmd_AddChild(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddChild(r.param1, r.param2, r.message, toInt(r.x)));
}

PyObject* Cmd_Node_SetTranslation(const QuvCommandRecord& r)
{
    quv().Node_SetTranslation(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

PyObject* Cmd_Node_SetRotationAxisAngle(const QuvCommandRecord& r)
{
    quv().Node_SetRotationAxisAngle(r.param1, r.x, r.y, r.z, r.q, r.param2);
    return none();
}

PyObject* Cmd_Node_SetScale(const QuvCommandRecord& r)
{
    quv().Node_SetScale(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

PyObject* Cmd_Node_SetCenter(const QuvCommandRecord& r)
{
    quv().Node_SetCenter(r.param1, r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_Node_SetVisible(const QuvCommandRecord& r)
{
    quv().Node_SetVisible(r.param1, r.param2, r.message, toInt(r.x));
    return none();
}

// The facade takes the record's fields in their order: param1, param2, int(x).
PyObject* Cmd_Node_Copy(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_Copy(r.param1, r.param2, toInt(r.x)));
}

PyObject* Cmd_Node_Clone(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Node_Clone(r.param1, r.param2, toInt(r.x)));
}

PyObject* Cmd_Node_SetColor(const QuvCommandRecord& r)
{
    quv().Node_SetColor(r.param1, r.x, r.y, r.z, r.message, r.param2, toInt(r.q));
    return none();
}

PyObject* Cmd_Node_SetAlpha(const QuvCommandRecord& r)
{
    quv().Node_SetAlpha(r.param1, r.x, r.message, toInt(r.y));
    return none();
}

PyObject* Cmd_Node_InsertGroup(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0:
    {
        const int child = quv().Node_GetChild(r.param1, r.message, toInt(r.x));
        PyRef childClass(ChildClass(quv().Node_GetType(child)));
        return Py_BuildValue("(iO)", child, childClass ? childClass.get() : Py_None);
    }
    case 1: return PyLong_FromLong(quv().Node_InsertGroupAbove(r.param1, r.message));
    case 2: return PyLong_FromLong(quv().Node_InsertGroupBelow(r.param1, r.message));
    default: return none();
    }
}

PyObject* Cmd_Node_SetRotationEuler(const QuvCommandRecord& r)
{
    quv().Node_SetRotationEuler(r.param1, r.x, r.y, r.z, r.param2);
    return none();
}

PyObject* Cmd_Node_SetAppearance(const QuvCommandRecord& r)
{
    quv().Node_SetAppearance(r.param1, static_cast<unsigned>(r.param2), r.message, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_Node_Intersect(const QuvCommandRecord& r)
{
    const std::array<float, 3>& start = ExtraVector();
    const int flags = toInt(r.q);
    std::list<QuvIntersectInfo> hits;
    quv().Node_Intersect(r.param1, r.param2, hits, start[0], start[1], start[2], r.x, r.y, r.z, flags);
    return IntersectResults(hits, (flags & 1) != 0);
}

PyObject* Cmd_Node_Remove(const QuvCommandRecord& r)
{
    quv().Node_Remove(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_Node_SetMatrix(const QuvCommandRecord& r)
{
    quv().Node_SetMatrix(r.param1, PendingMatrix().data(), r.param2, r.message);
    return none();
}

PyObject* Cmd_AddGroup(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddGroup(r.param1, r.param2)); }

PyObject* Cmd_Node_SetBillboard(const QuvCommandRecord& r)
{
    switch (toInt(r.q))
    {
    case 0: quv().Node_SetBillboard(r.param1, r.param2); break;
    case 1: quv().Node_SetAutoScale(r.param1, r.param2); break;
    case 2: quv().Node_SetReferenceFrame(r.param1, r.param2); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Node_SetRotationQuat(const QuvCommandRecord& r)
{
    quv().Node_SetRotationQuat(r.param1, r.x, r.y, r.z, r.q, r.param2);
    return none();
}

PyObject* Cmd_Node_SetLookAt(const QuvCommandRecord& r)
{
    quv().Node_SetLookAt(r.param1, r.x, r.y, r.z, r.q, r.param2);
    return none();
}

PyObject* Cmd_Node_GetStats(const QuvCommandRecord& r)
{
    QuvNodeStats stats;
    quv().Node_GetStats(r.param1, stats, r.message, r.param2);
    return NodeStatsTuple(stats);
}

PyObject* Cmd_Node_SetDrawOrder(const QuvCommandRecord& r)
{
    quv().Node_SetDrawOrder(r.param1, r.param2, r.message, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_Node_Optimize(const QuvCommandRecord& r)
{
    quv().Node_Optimize(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Node_SetParent(const QuvCommandRecord& r)
{
    switch (toInt(r.q))
    {
    case 0: quv().Node_SetParent(r.param1, r.param2, toInt(r.x), r.message); break;
    case 1: quv().Node_RemoveParent(r.param1, r.param2, toInt(r.x)); break;
    case 2: quv().Node_ClearParents(r.param1); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Node_AddParent(const QuvCommandRecord& r)
{
    quv().Node_AddParent(r.param1, r.param2, toInt(r.x), r.message);
    return none();
}

PyObject* Cmd_Object_ClearCache(const QuvCommandRecord& r)
{
    quv().Object_ClearCache(r.param1, r.message);
    return none();
}

PyObject* Cmd_Node_SetNodeMask(const QuvCommandRecord& r)
{
    quv().Node_SetNodeMask(r.param1, static_cast<unsigned>(r.param2), r.message, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_AddChildFromBuffer(const QuvCommandRecord& r)
{
    std::unique_ptr<QueuedRecord> name = PopExtraArgs();
    if (!name)
        return none();
    const unsigned size = r.messageSize > 0 ? static_cast<unsigned>(r.messageSize) : 0u;
    return PyLong_FromLong(
        quv().AddChildFromBuffer(r.param1, r.param2, name->record.message, r.message, size, toInt(r.x)));
}

PyObject* Cmd_Node_SetOpMode(const QuvCommandRecord& r)
{
    quv().Node_SetOpMode(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Node_SetBox(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 1: quv().Node_SetBoxTransform(r.param1, static_cast<unsigned>(toInt(r.x))); break;
    case 2: quv().Node_SetBoxPivot(r.param1, r.x, r.y); break;
    case 3: quv().Node_SetBoxAnchor(r.param1, r.x, r.y, r.z, r.q); break;
    case 4: quv().Node_SetBoxOffset(r.param1, r.x, r.y, r.z, r.q); break;
    default: break;
    }
    return none();
}

} // namespace

PyObject* IntersectResults(const std::list<QuvIntersectInfo>& hits, bool firstOnly)
{
    if (firstOnly)
        return OrNone(IntersectObject(hits.empty() ? QuvIntersectInfo() : hits.front()));
    return HitList(hits, [](const QuvIntersectInfo& hit) { return IntersectObject(hit); });
}

void RegisterNodeCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {0, &Cmd_AddChild},
        {2, &Cmd_Node_SetTranslation},
        {3, &Cmd_Node_SetRotationAxisAngle},
        {4, &Cmd_Node_SetScale},
        {5, &Cmd_Node_SetCenter},
        {6, &Cmd_Node_SetVisible},
        {7, &Cmd_Node_Copy},
        {8, &Cmd_Node_Clone},
        {11, &Cmd_Node_SetColor},
        {12, &Cmd_Node_SetAlpha},
        {14, &Cmd_Node_InsertGroup},
        {96, &Cmd_Node_SetRotationEuler},
        {101, &Cmd_Node_SetAppearance},
        {131, &Cmd_Node_Intersect},
        {145, &Cmd_Node_Remove},
        {154, &Cmd_Node_SetMatrix},
        {166, &Cmd_AddGroup},
        {167, &Cmd_Node_SetBillboard},
        {194, &Cmd_Node_SetRotationQuat},
        {224, &Cmd_Node_SetLookAt},
        {239, &Cmd_Node_GetStats},
        {268, &Cmd_Node_SetDrawOrder},
        {275, &Cmd_Node_Optimize},
        {291, &Cmd_Node_SetParent},
        {309, &Cmd_Node_AddParent},
        {339, &Cmd_Object_ClearCache},
        {367, &Cmd_Node_SetNodeMask},
        {384, &Cmd_AddChildFromBuffer},
        {386, &Cmd_Node_SetOpMode},
        {398, &Cmd_Node_SetBox},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
