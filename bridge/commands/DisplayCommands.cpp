// Render node, display, key and mouse commands. Command 44 carries the render
// node id in param2 (in its row 11, in x), command 67 in param1.

#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

PyObject* none() { Py_RETURN_NONE; }

PyObject* Cmd_AddRenderNode(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddRenderNode(r.param1)); }

void renderNodeSet(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int id = r.param2;
    switch (r.param1)
    {
    case 0: engine.RenderNode_SetBuffer(id, toInt(r.x)); break;
    case 1: engine.RenderNode_SetClearMask(id, toInt(r.x), toInt(r.y)); break;
    case 2: engine.RenderNode_SetViewport(id, toInt(r.x), toInt(r.y), toInt(r.z), toInt(r.q)); break;
    case 3: engine.RenderNode_SetRenderTexture(id, toInt(r.x), toInt(r.y), toInt(r.z), toInt(r.q)); break;
    case 4: engine.RenderNode_SetProjectionMatrix(id, PendingMatrix().data()); break;
    case 5: engine.RenderNode_SetScene(id, toInt(r.x), r.y != 0.0f); break;
    case 6: engine.RenderNode_SetInheritView(id, r.x != 0.0f, toInt(r.y)); break;
    case 7: engine.RenderNode_SetHUD(id, r.x, r.y, r.z, r.q, false); break;
    case 8: engine.RenderNode_SetHUD(id, r.x, r.y, r.z, r.q, true); break;
    case 9: engine.RenderNode_SetClearColor(id, r.x, r.y, r.z, r.q); break;
    case 10: engine.RenderNode_SetAutoClip(id, toInt(r.x)); break;
    // The mask needs all 32 bits of param2, so the id travels in x here.
    case 11: engine.RenderNode_SetCullMask(toInt(r.x), static_cast<unsigned>(r.param2), toInt(r.y)); break;
    case 12: engine.RenderNode_SetOrder(id, toInt(r.x), toInt(r.y)); break;
    case 14: engine.RenderNode_SetAutoCullMode(id, toInt(r.x)); break;
    case 15: engine.RenderNode_AddAutoCullNode(id, toInt(r.x)); break;
    case 16: engine.RenderNode_SetRenderTextureOffset(id, toInt(r.x), toInt(r.y)); break;
    case 17: engine.RenderNode_SetMultiSamples(id, toInt(r.x)); break;
    case 18: engine.RenderNode_SetImplicitBufferMask(id, toInt(r.x), toInt(r.y)); break;
    case 19: engine.RenderNode_SetGenerateMipMaps(id, r.x != 0.0f); break;
    case 20: engine.RenderNode_SetAutoAspectRatio(id, toInt(r.x)); break;
    default: break;
    }
}

PyObject* Cmd_RenderNode_Set(const QuvCommandRecord& r)
{
    renderNodeSet(r);
    return none();
}

PyObject* Cmd_RenderNode_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int id = r.param1;
    switch (r.param2)
    {
    case 0: return PyLong_FromLong(engine.RenderNode_GetBuffer(id));
    case 1: return PyLong_FromLong(engine.RenderNode_GetClearMask(id));
    case 2:
    {
        int viewport[4];
        engine.RenderNode_GetViewport(id, viewport);
        return IntList(viewport, 4);
    }
    case 3:
    {
        int kind = 0;
        const int texture = engine.RenderNode_GetRenderTexture(id, toInt(r.x), kind);
        return ScriptObject(texture, kind == 1 ? 5 : 15);
    }
    case 4:
    {
        std::array<float, 16>& out = ResultBuffer();
        engine.RenderNode_GetProjectionMatrix(id, out.data());
        return FloatList(out.data(), 16);
    }
    case 5:
    {
        const int scene = engine.RenderNode_GetScene(id);
        return scene >= 0 ? ScriptObject(scene, 4) : none();
    }
    case 6: return BoolObject(engine.RenderNode_GetInheritView(id));
    case 7: return PyLong_FromLong(engine.RenderNode_GetInheritViewMultOrder(id));
    case 9:
    {
        float color[4];
        engine.RenderNode_GetClearColor(id, color);
        return FloatList(color, 4);
    }
    case 10: return PyLong_FromLong(engine.RenderNode_GetAutoClip(id));
    case 11: return PyLong_FromUnsignedLong(engine.RenderNode_GetCullMask(id));
    case 12: return PyLong_FromLong(engine.RenderNode_GetOrderMode(id));
    case 13: return PyLong_FromLong(engine.RenderNode_GetOrderNum(id));
    case 16:
    {
        int offset[2];
        engine.RenderNode_GetRenderTextureOffset(id, offset);
        return IntList(offset, 2);
    }
    case 17: return PyLong_FromLong(engine.RenderNode_GetMultiSamples(id));
    case 18: return PyLong_FromLong(engine.RenderNode_GetImplicitBufferMask(id));
    case 19: return BoolObject(engine.RenderNode_GetGenerateMipMaps(id));
    case 20: return PyLong_FromLong(engine.RenderNode_GetAutoAspectRatio(id));
    default: return none();
    }
}

} // namespace

void RegisterDisplayCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {43, &Cmd_AddRenderNode},
        {44, &Cmd_RenderNode_Set},
        {67, &Cmd_RenderNode_Get},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
