// Window commands: adding, placing, clearing and removing windows, their
// projection, clip planes, view offset, cull mask, stereo, coordinate
// conversions, culling test and picks. param1 is the window id, except in
// the selector commands (71, 332), where param1 selects and param2 is the id.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"
#include "scene/QuvIntersectInfo.h"

#include <list>

namespace QuvPython {

namespace {

// The records of a window pick; bit 0 of int(q) asks for the first hit only.
std::list<QuvIntersectInfo> windowPick(const QuvCommandRecord& r)
{
    std::list<QuvIntersectInfo> hits;
    quv().Window_Pick(r.param1, r.param2, hits, r.x, r.y, toInt(r.z), toInt(r.q));
    return hits;
}

PyObject* Cmd_Window_Pick(const QuvCommandRecord& r) { return PickedNodes(windowPick(r), (toInt(r.q) & 1) != 0); }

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
    float* out = FreshResultBuffer();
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
    float* out = FreshResultBuffer();
    quv().Window_WorldToScreen(r.param1, r.x, r.y, r.z, out, r.param2, toInt(r.q));
    return FloatList(out, 3);
}

PyObject* Cmd_Window_SetStereoMode(const QuvCommandRecord& r)
{
    quv().Window_SetStereoMode(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Window_SetClearColor(const QuvCommandRecord& r)
{
    if (r.param2 == 0)
        quv().Window_SetClearColor(r.param1, r.x, r.y, r.z, r.q);
    else if (r.param2 == 1)
        quv().Window_SetClearMask(r.param1, toInt(r.x), toInt(r.y));
    return none();
}

// Whatever the record holds: a new window always starts on view 0.
PyObject* Cmd_AddWindow(const QuvCommandRecord&) { return PyLong_FromLong(quv().AddWindow(0)); }

PyObject* Cmd_Window_SetClip(const QuvCommandRecord& r)
{
    quv().Window_SetClip(r.param1, r.x, r.y, r.param2);
    return none();
}

PyObject* Cmd_Window_SetFOV(const QuvCommandRecord& r)
{
    quv().Window_SetFOV(r.param1, r.x, r.y);
    return none();
}

PyObject* Cmd_Node_SetRenderTarget(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int node = r.param2;
    switch (r.param1)
    {
    case 0: engine.Node_SetRenderToWindowMode(node, toInt(r.x), toBool(r.y)); break;
    case 1: engine.Node_AddRenderToWindow(node, toInt(r.x)); break;
    case 2: engine.Node_SetRenderToRenderNodeMode(node, toInt(r.x), toBool(r.y)); break;
    case 3: engine.Node_AddRenderToRenderNode(node, toInt(r.x)); break;
    case 4: engine.Node_SetRenderLimitMode(node, toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Window_SetDrawOrder(const QuvCommandRecord& r)
{
    quv().Window_SetDrawOrder(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Window_SetVisible(const QuvCommandRecord& r)
{
    quv().Window_SetVisible(r.param1, r.param2, toInt(r.x));
    return none();
}

PyObject* Cmd_Window_SetNearFarRatio(const QuvCommandRecord& r)
{
    quv().Window_SetNearFarRatio(r.param1, r.x);
    return none();
}

PyObject* Cmd_Window_SetSize(const QuvCommandRecord& r)
{
    quv().Window_SetSize(r.param1, r.x, r.y, r.param2);
    return none();
}

PyObject* Cmd_Window_SetPos(const QuvCommandRecord& r)
{
    quv().Window_SetPos(r.param1, r.x, r.y, r.param2);
    return none();
}

PyObject* Cmd_Window_SetView(const QuvCommandRecord& r)
{
    quv().Window_SetView(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Window_SetViewOffset(const QuvCommandRecord& r)
{
    quv().Window_SetViewOffset(r.param1, PendingMatrix().data(), r.param2, toInt(r.x));
    return none();
}

// The rectangle or frustum sides come from the first row of the pending matrix.
PyObject* Cmd_Window_SetProjection(const QuvCommandRecord& r)
{
    const std::array<float, 16>& m = PendingMatrix();
    Quv& engine = quv();
    switch (r.param2)
    {
    case 0: engine.Window_SetFrustum(r.param1, m[0], m[1], m[2], m[3], r.x, r.y, toInt(r.q)); break;
    case 1: engine.Window_SetOrtho(r.param1, m[0], m[1], m[2], m[3], r.x, r.y, toInt(r.q)); break;
    case 2: engine.Window_SetProjectionMatrix(r.param1, m.data(), toInt(r.q)); break;
    case 3: engine.Window_SetCropRect(r.param1, m[0], m[1], m[2], m[3], toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Window_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int window = r.param2;
    const int mode = toInt(r.x);
    switch (r.param1)
    {
    case 0: return ResultBufferList(2, [&](float* out) { engine.Window_GetPos(window, out, mode); });
    case 1: return ResultBufferList(2, [&](float* out) { engine.Window_GetSize(window, out, mode); });
    case 6: return ResultBufferList(16, [&](float* out) { engine.Window_GetViewMatrix(window, out, mode); });
    case 10: return ResultBufferList(4, [&](float* out) { engine.Window_GetClearColor(window, out); });
    case 12:
    {
        std::list<int> ids;
        engine.Window_GetNodeList(window, ids, mode, toBool(r.y));
        return IdList(ids);
    }
    case 18: return BoolObject(engine.Window_GetVisible(window, mode));
    case 20: return PyFloat_FromDouble(engine.Window_GetVerticalFOV(window, mode));
    case 21: return PyFloat_FromDouble(engine.Window_GetHorizontalFOV(window, mode));
    case 22: return PyFloat_FromDouble(engine.Window_GetAspectRatio(window, mode));
    case 23: return PyFloat_FromDouble(engine.Window_GetNearClip(window, mode));
    case 24: return PyFloat_FromDouble(engine.Window_GetFarClip(window, mode));
    case 31: return PyLong_FromLong(engine.Window_GetView(window));
    case 53: return ResultBufferList(16, [&](float* out) { engine.Window_GetProjectionMatrix(window, out, mode); });
    case 67: return PyLong_FromLong(engine.Window_GetDrawOrder(window));
    case 70: return PyFloat_FromDouble(engine.Window_GetStereoIPD(window));
    case 71: return PyLong_FromLong(engine.Window_GetStereoMode(window));
    case 77: return PyLong_FromLong(engine.Window_GetScene(window, mode));
    case 82: return PyLong_FromLong(engine.Window_GetClearMask(window));
    case 85: return PyLong_FromUnsignedLong(engine.Window_GetCullMask(window, mode));
    case 101: return PyFloat_FromDouble(engine.Window_GetFusionDistance(window));
    case 102: return PyLong_FromLong(engine.Window_GetFusionDistanceMode(window));
    case 103: return PyFloat_FromDouble(engine.Window_GetScreenDistance(window));
    case 104: return ResultBufferList(16, [&](float* out) { engine.Window_GetViewOffset(window, out, mode); });
    case 105: return PyLong_FromLong(engine.Window_GetViewOffsetMultOrder(window, mode));
    case 106: return PyFloat_FromDouble(engine.Window_GetStereoOffsetHUD(window));
    case 107:
    {
        float* out = FreshResultBuffer();
        return engine.Window_GetStereoIPDVector(window, out) ? FloatList(out, 3) : none();
    }
    case 108: return PyLong_FromLong(engine.Window_GetStereoIPDVectorMultOrder(window));
    case 109: return BoolObject(engine.Window_GetAutoAspectRatio(window));
    case 110: return BoolObject(engine.Window_GetAutoClip(window));
    case 115: return ResultBufferList(4, [&](float* out) { engine.Window_GetCropRect(window, out, mode); });
    case 117: return PyLong_FromLong(engine.Window_GetStereoSwap(window));
    case 130:
    {
        const int canvas = engine.Window_GetDefaultCanvas(window);
        return canvas >= 0 ? OrNone(NodeObject(canvas)) : none();
    }
    default: return none();
    }
}

PyObject* Cmd_Window_Remove(const QuvCommandRecord& r) { return BoolObject(quv().Window_Remove(r.param1)); }

PyObject* Cmd_Window_SetCullMask(const QuvCommandRecord& r)
{
    quv().Window_SetCullMask(r.param1, static_cast<unsigned>(r.param2), toInt(r.x), toInt(r.y));
    return none();
}

} // namespace

PyObject* PickedNodes(const std::list<QuvIntersectInfo>& hits, bool firstOnly)
{
    if (firstOnly)
        return OrNone(NodeObject(hits.empty() ? -1 : hits.front().nodeId));
    return HitList(hits, [](const QuvIntersectInfo& hit) { return NodeObject(hit.nodeId); });
}

void RegisterWindowCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {13, &Cmd_Window_SetClearColor},
        {15, &Cmd_Window_Pick},
        {31, &Cmd_AddWindow},
        {64, &Cmd_Window_SetClip},
        {65, &Cmd_Window_SetFOV},
        {66, &Cmd_Window_SetStereoIPD},
        {71, &Cmd_Node_SetRenderTarget},
        {76, &Cmd_Window_PickRect},
        {127, &Cmd_Window_SetFusionDistance},
        {128, &Cmd_Window_IsChildCulled},
        {172, &Cmd_Window_SetDrawOrder},
        {175, &Cmd_Window_SetVisible},
        {177, &Cmd_Window_PickInfo},
        {193, &Cmd_Window_SetScreenDistance},
        {196, &Cmd_Window_SetNearFarRatio},
        {211, &Cmd_Window_SetSize},
        {212, &Cmd_Window_SetPos},
        {213, &Cmd_Window_SetView},
        {214, &Cmd_Window_DisplayToWindow},
        {217, &Cmd_Window_ScreenToWorld},
        {264, &Cmd_Window_SetStereoOverlap},
        {279, &Cmd_Window_WorldToScreen},
        {294, &Cmd_Window_SetViewOffset},
        {307, &Cmd_Window_SetStereoMode},
        {311, &Cmd_Window_SetProjection},
        {332, &Cmd_Window_Get},
        {363, &Cmd_Window_Remove},
        {392, &Cmd_Window_SetCullMask},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
