// Scene commands: adding, showing, shaping (modes, hints, fog) and removing
// scenes, listing their nodes and intersecting them with a line. param1 is
// the scene id, except in command 331, where param1 selects and param2 is the id.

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

PyObject* Cmd_AddScene(const QuvCommandRecord&) { return PyLong_FromLong(quv().AddScene()); }

PyObject* Cmd_Scene_SetMode(const QuvCommandRecord& r)
{
    quv().Scene_SetMode(r.param1, r.param2, toBool(r.x), toInt(r.y), toInt(r.z));
    return none();
}

// param2 != 0 hints a node (or its named part), 0 the scene.
PyObject* Cmd_Hint(const QuvCommandRecord& r)
{
    if (r.param2 != 0)
        quv().Node_Hint(r.param1, toInt(r.x), r.message, toInt(r.y));
    else
        quv().Scene_Hint(r.param1, toInt(r.x));
    return none();
}

PyObject* Cmd_Scene_SetFog(const QuvCommandRecord& r)
{
    quv().Scene_SetFog(r.param1, r.param2, r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_Scene_SetFogColor(const QuvCommandRecord& r)
{
    quv().Scene_SetFogColor(r.param1, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_Scene_SetVisible(const QuvCommandRecord& r)
{
    quv().Scene_SetVisible(r.param1, r.param2, toInt(r.x));
    return none();
}

// Only selector 12 is a query; the others answer 0.
PyObject* Cmd_Scene_GetNodeList(const QuvCommandRecord& r)
{
    if (r.param1 != 12)
        return PyLong_FromLong(0);
    std::list<int> ids;
    quv().Scene_GetNodeList(r.param2, toInt(r.x), ids, toBool(r.y));
    return IdList(ids);
}

// The line runs from the point of command 130 to (x, y, z); bit 0 of int(q)
// asks for the first hit only.
PyObject* Cmd_Scene_Intersect(const QuvCommandRecord& r)
{
    const std::array<float, 3>& start = ExtraVector();
    const int flags = toInt(r.q);
    std::list<QuvIntersectInfo> hits;
    quv().Scene_Intersect(r.param1, hits, start[0], start[1], start[2], r.x, r.y, r.z, flags);
    return IntersectResults(hits, (flags & 1) != 0);
}

PyObject* Cmd_Scene_Remove(const QuvCommandRecord& r) { return BoolObject(quv().Scene_Remove(r.param1)); }

} // namespace

void RegisterSceneCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {29, &Cmd_AddScene},
        {100, &Cmd_Scene_SetMode},
        {195, &Cmd_Hint},
        {200, &Cmd_Scene_SetFog},
        {201, &Cmd_Scene_SetFogColor},
        {241, &Cmd_Scene_SetVisible},
        {331, &Cmd_Scene_GetNodeList},
        {353, &Cmd_Scene_Intersect},
        {365, &Cmd_Scene_Remove},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
