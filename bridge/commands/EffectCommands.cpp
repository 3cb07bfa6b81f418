// Effect and effect composer commands: make them, apply them to nodes, set
// and read their properties. The id comes in param2 and the selector in param1.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <algorithm>
#include <array>

namespace QuvPython {

namespace {

PyObject* Cmd_Effect(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 1: q.Effect_Remove(id); break;
    case 2: q.EffectComposer_Remove(id); break;
    case 3: q.Effect_Unapply(id, toInt(r.x)); break;
    case 4: q.EffectComposer_Unapply(id); break;
    case 5: q.Node_ApplyEffect(id, toInt(r.x), r.message, toInt(r.y)); break;
    case 6: q.Node_ApplyEffectComposer(id, toInt(r.x), r.message, toInt(r.y)); break;
    case 7: q.EffectComposer_AddEffect(id, toInt(r.x)); break;
    case 8: q.EffectComposer_RemoveEffect(id, toInt(r.x)); break;
    case 9:
    {
        const float values[4] = {r.x, r.y, r.z, r.q};
        q.Effect_SetProperty(id, r.message, values, 4);
        break;
    }
    case 10: q.Effect_SetEnabled(id, toInt(r.x)); break;
    case 11: q.EffectComposer_ClearEffects(id); break;
    case 12: q.Effect_SetTextureProperty(id, r.message, toInt(r.x), toInt(r.y)); break;
    case 13: q.EffectComposer_AddGlobals(id, r.message); break;
    case 14: q.Node_GenerateEffects(id, toInt(r.x), toInt(r.y), r.message, toInt(r.z)); break;
    case 15:
    {
        const std::array<float, 16> m = RecordMatrix4(r);
        q.Effect_SetProperty(id, r.message, m.data(), 16);
        break;
    }
    default: break;
    }
    return none();
}

PyObject* Cmd_AddEffect(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 1: return PyLong_FromLong(quv().AddEffect(r.message));
    case 2: return PyLong_FromLong(quv().AddEffectComposer(r.message));
    default: return none();
    }
}

// A property's floats: None for none, a float for one, else a list; the
// count is clamped to the 16 floats of the buffer.
PyObject* effectProperty(int id, const char* name)
{
    float values[16] = {};
    const int n = std::clamp(quv().Effect_GetProperty(id, name, values, 16), 0, 16);
    if (n == 0)
        return none();
    return n == 1 ? PyFloat_FromDouble(values[0]) : FloatList(values, n);
}

PyObject* Cmd_Effect_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 1: return effectProperty(id, r.message);
    case 2: return BoolObject(q.Effect_GetEnabled(id));
    case 3: return StringObject(q.Effect_GetName(id));
    case 4: return StringObject(q.Effect_GetTypeName(id));
    case 5: return StringObject(q.EffectComposer_GetName(id));
    case 6: return IdsOf([&](std::list<int>& ids) { q.EffectComposer_GetEffectList(id, ids); });
    default: return none();
    }
}

} // namespace

void RegisterEffectCommands()
{
    SetCommandHandler(292, &Cmd_Effect);
    SetCommandHandler(360, &Cmd_AddEffect);
    SetCommandHandler(388, &Cmd_Effect_Get);
}

} // namespace QuvPython
