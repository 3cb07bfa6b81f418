// Light commands: make lights and set their position, direction, spot,
// attenuation, intensity, switch, active group and shadows. param1 is the
// light id (a node id of kind 15).

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandRecord.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "core/Quv.h"

#include <utility>

namespace QuvPython {

namespace {

PyObject* Cmd_AddLight(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddLight(toInt(r.x), r.param1, r.param2)); }

PyObject* Cmd_Light_SetPosition(const QuvCommandRecord& r)
{
    quv().Light_SetPosition(r.param1, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_Light_SetDirection(const QuvCommandRecord& r)
{
    quv().Light_SetDirection(r.param1, r.x, r.y, r.z);
    return none();
}

// The rows that hand x alone to one light member.
template <void (Quv::*Member)(int, float)>
PyObject* Cmd_Light_SetValue(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.x);
    return none();
}

// Exactly 1.0 in x switches the active light group to param1 instead.
PyObject* Cmd_Light_SetEnabled(const QuvCommandRecord& r)
{
    if (r.x == 1.0f)
        quv().Light_SetActiveGroup(r.param1);
    else
        quv().Light_SetEnabled(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_Light_SetShadowMode(const QuvCommandRecord& r)
{
    if (r.param1 == 1)
        quv().Light_SetShadowMode(r.param2, toInt(r.x));
    return none();
}

PyObject* Cmd_Light_GetShadowMode(const QuvCommandRecord& r)
{
    if (r.param1 == 1)
        return PyLong_FromLong(quv().Light_GetShadowMode(r.param2));
    return none();
}

} // namespace

void RegisterLightCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {24, &Cmd_AddLight},
        {40, &Cmd_Light_SetPosition},
        {41, &Cmd_Light_SetDirection},
        {45, &Cmd_Light_SetValue<&Quv::Light_SetSpotExponent>},
        {46, &Cmd_Light_SetValue<&Quv::Light_SetSpotCutoff>},
        {47, &Cmd_Light_SetValue<&Quv::Light_SetConstantAttenuation>},
        {48, &Cmd_Light_SetValue<&Quv::Light_SetLinearAttenuation>},
        {49, &Cmd_Light_SetValue<&Quv::Light_SetQuadraticAttenuation>},
        {50, &Cmd_Light_SetEnabled},
        {156, &Cmd_Light_SetValue<&Quv::Light_SetIntensity>},
        {394, &Cmd_Light_SetShadowMode},
        {395, &Cmd_Light_GetShadowMode},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
