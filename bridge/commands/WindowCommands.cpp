// Window, view and scene commands: windows in stereo, their coordinate
// conversions, culling test and picks. param1 is the window id.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"
#include "scene/QuvIntersectInfo.h"

#include <list>

namespace QuvPython {

namespace {

PyObject* none() { Py_RETURN_NONE; }

// The records of a window pick; bit 0 of int(q) asks for the first hit only.
std::list<QuvIntersectInfo> windowPick(const QuvCommandRecord& r)
{
    std::list<QuvIntersectInfo> hits;
    quv().Window_Pick(r.param1, r.param2, hits, r.x, r.y, toInt(r.z), toInt(r.q));
    return hits;
}

PyObject* Cmd_Window_Pick(const QuvCommandRecord& r)
{
    const std::list<QuvIntersectInfo> hits = windowPick(r);
    if (toInt(r.q) & 1)
        return NodeObject(hits.empty() ? -1 : hits.front().nodeId);
    std::list<int> nodes;
    for (const QuvIntersectInfo& hit : hits)
        nodes.push_back(hit.nodeId);
    return NodeObjectList(nodes);
}

PyObject* Cmd_Window_PickInfo(const QuvCommandRecord& r)
{
    return IntersectResults(windowPick(r), (toInt(r.q) & 1) != 0);
}

// The rectangle's corners come from the first row of the pending matrix.
PyObject* Cmd_Window_PickRect(const QuvCommandRecord& r)
{
    const std::array<float, 16>& m = PendingMatrix();
    std::list<int> ids;
    if (r.y == 0.0f)
        quv().Window_PickRect(r.param1, r.param2, ids, m[0], m[1], m[2], m[3], toInt(r.x));
    else
        quv().Window_PickRectDetail(r.param1, r.param2, ids, m[0], m[1], m[2], m[3], toInt(r.x));
    return IdList(ids);
}

PyObject* Cmd_Window_SetStereoIPD(const QuvCommandRecord& r)
{
    quv().Window_SetStereoIPD(r.param1, r.x);
    return none();
}

PyObject* Cmd_Window_SetFusionDistance(const QuvCommandRecord& r)
{
    quv().Window_SetFusionDistance(r.param1, r.x, r.param2);
    return none();
}

PyObject* Cmd_Window_IsChildCulled(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Window_IsChildCulled(r.param1, r.param2, r.message, toInt(r.x)) ? 1 : 0);
}

PyObject* Cmd_Window_SetScreenDistance(const QuvCommandRecord& r)
{
    quv().Window_SetScreenDistance(r.param1, r.x);
    return none();
}

// param2 != 0 display to window, 0 window to display; the pair whatever the answer.
PyObject* Cmd_Window_DisplayToWindow(const QuvCommandRecord& r)
{
    float out[2] = {0.0f, 0.0f};
    if (r.param2 != 0)
        quv().Window_DisplayToWindow(r.param1, r.x, r.y, out[0], out[1], toInt(r.z), toInt(r.q));
    else
        quv().Window_WindowToDisplay(r.param1, r.x, r.y, out[0], out[1], toInt(r.z));
    return FloatList(out, 2);
}

PyObject* Cmd_Window_ScreenToWorld(const QuvCommandRecord& r)
{
    float* out = ResultBuffer().data();
    quv().Window_ScreenToWorld(r.param1, r.x, r.y, out, r.param2, toInt(r.q));
    return FloatList(out, 6);
}

PyObject* Cmd_Window_SetStereoOverlap(const QuvCommandRecord& r)
{
    quv().Window_SetStereoOverlap(r.param1, r.x);
    return none();
}

PyObject* Cmd_Window_WorldToScreen(const QuvCommandRecord& r)
{
    float* out = ResultBuffer().data();
    quv().Window_WorldToScreen(r.param1, r.x, r.y, r.z, out, r.param2, toInt(r.q));
    return FloatList(out, 3);
}

PyObject* Cmd_Window_SetStereoMode(const QuvCommandRecord& r)
{
    quv().Window_SetStereoMode(r.param1, r.param2);
    return none();
}

} // namespace

void RegisterWindowCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {15, &Cmd_Window_Pick},
        {66, &Cmd_Window_SetStereoIPD},
        {76, &Cmd_Window_PickRect},
        {127, &Cmd_Window_SetFusionDistance},
        {128, &Cmd_Window_IsChildCulled},
        {177, &Cmd_Window_PickInfo},
        {193, &Cmd_Window_SetScreenDistance},
        {214, &Cmd_Window_DisplayToWindow},
        {217, &Cmd_Window_ScreenToWorld},
        {264, &Cmd_Window_SetStereoOverlap},
        {279, &Cmd_Window_WorldToScreen},
        {307, &Cmd_Window_SetStereoMode},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
