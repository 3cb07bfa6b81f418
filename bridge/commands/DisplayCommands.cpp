// Render node, display, key and mouse commands. Command 44 carries the render
// node id in param2 (in its row 11, in x), command 67 in param1.

#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <cstdint>
#include <string>

namespace QuvPython {

namespace {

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
        return OrNone(ScriptObject(texture, kind == 1 ? 5 : 15));
    }
    case 4:
    {
        float* out = FreshResultBuffer();
        engine.RenderNode_GetProjectionMatrix(id, out);
        return FloatList(out, 16);
    }
    case 5:
    {
        const int scene = engine.RenderNode_GetScene(id);
        return scene >= 0 ? OrNone(ScriptObject(scene, 4)) : none();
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

PyObject* Cmd_Display_SetVerticalSync(const QuvCommandRecord& r)
{
    quv().Display_SetVerticalSync(r.param1);
    return none();
}

void displaySet(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param1)
    {
    case 2: engine.Display_SetFullscreen(r.param2); break;
    case 3: engine.Display_SetSize(toInt(r.x), toInt(r.y)); break;
    case 4: engine.Display_SetPos(toInt(r.x), toInt(r.y)); break;
    case 5: engine.Display_SetBorder(r.param2); break;
    case 6: engine.Display_SetFloat(r.param2); break;
    case 7: engine.Display_SetTitle(r.message); break;
    case 8: engine.Display_SetFramerate(r.param2); break;
    case 9: engine.Display_SetDrawMode(r.param2); break;
    case 10: engine.Display_ScreenCaptureToFile(r.message, toInt(r.x)); break;
    case 11: engine.Display_StartRecording(r.message); break;
    case 12: engine.Display_StopRecording(); break;
    case 13:
        if (engine.Display_GetRecording())
            engine.Display_StopRecording();
        else
            engine.Display_StartRecording(r.message);
        break;
    case 14: engine.Display_ShowHTML(r.message, r.param2); break;
    case 15: engine.Display_HideHTML(); break;
    case 16: engine.Display_Activate(); break;
    case 17: engine.Display_ScreenCaptureToTexture(toInt(r.x), toInt(r.y), toInt(r.z)); break;
    case 18: engine.Display_SetFullscreenMonitor(r.param2); break;
    case 19: engine.Display_SetFullscreenRectangle(toInt(r.x), toInt(r.y), toInt(r.z), toInt(r.q)); break;
    case 20: engine.Display_SetFullscreenMonitor(r.message); break;
    default: break;
    }
}

PyObject* Cmd_Display_Set(const QuvCommandRecord& r)
{
    displaySet(r);
    return none();
}

PyObject* intPair(int a, int b)
{
    const int values[2] = {a, b};
    return IntList(values, 2);
}

PyObject* Cmd_Display_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    int a = 0, b = 0;
    switch (r.param1)
    {
    case 1: return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(engine.Display_GetWindow()));
    case 2: return BoolObject(engine.Display_GetFullscreen());
    case 3: engine.Display_GetSize(a, b); return intPair(a, b);
    case 4: engine.Display_GetPos(a, b); return intPair(a, b);
    case 5: return PyLong_FromLong(engine.Display_GetBorder());
    case 6: return PyLong_FromLong(engine.Display_GetFloat());
    case 7: return StringObject(engine.Display_GetTitle().c_str());
    case 8: return PyLong_FromLong(engine.Display_GetFramerate());
    case 9: return PyLong_FromLong(engine.Display_GetDrawMode());
    case 10: return BoolObject(engine.Display_GetRecording());
    case 12: return PyLong_FromLong(engine.Display_SelectWindow());
    case 13: return PyLong_FromLong(engine.Display_SelectWindow(r.x, r.y, r.param2));
    case 18: return PyLong_FromLong(engine.Display_GetFullscreenMonitor());
    case 19:
    {
        int rect[4];
        engine.Display_GetFullscreenRectangle(rect[0], rect[1], rect[2], rect[3]);
        return IntList(rect, 4);
    }
    default: return none();
    }
}

PyObject* Cmd_Key(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param1)
    {
    case 1: return BoolObject(engine.Key_IsDown(r.param2, r.x != 0.0f));
    case 2: return PyLong_FromLong(engine.Key_CharToCode(r.param2));
    case 3: return KeyObject(engine.Key_CodeToChar(r.param2));
    default: return none();
    }
}

PyObject* Cmd_Mouse_Set(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param1)
    {
    case 3: engine.Mouse_SetVisible(r.param2); break;
    case 4: engine.Mouse_SetTrap(r.param2); break;
    case 5: engine.Mouse_SetOverride(r.param2); break;
    case 6: engine.Mouse_SetScale(r.x, r.y); break;
    case 7: engine.Mouse_SetCursor(static_cast<unsigned long>(static_cast<long>(r.param2))); break;
    case 8: engine.Mouse_SetAutoHideDelay(r.x); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Mouse_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    float pair[2] = {0.0f, 0.0f};
    switch (r.param1)
    {
    case 1: engine.Mouse_GetPos(pair[0], pair[1], r.param2, r.x != 0.0f); return FloatList(pair, 2);
    case 2: return PyLong_FromUnsignedLong(engine.Mouse_GetButtonState(r.param2 != 0));
    case 3: return PyLong_FromLong(engine.Mouse_GetVisible());
    case 4: return PyLong_FromLong(engine.Mouse_GetTrap());
    case 5: return PyLong_FromLong(engine.Mouse_GetOverride());
    case 6: engine.Mouse_GetScale(pair[0], pair[1]); return FloatList(pair, 2);
    case 7: return PyLong_FromLong(static_cast<std::int32_t>(engine.Mouse_GetCursor() & 0xFFFFFFFFu));
    case 8: return PyFloat_FromDouble(engine.Mouse_GetAutoHideDelay());
    default: return none();
    }
}

PyObject* Cmd_Mouse_SetFocus(const QuvCommandRecord& r)
{
    if (r.x > 0.0f)
        quv().Mouse_SetOverride(r.param1 != 0);
    else
        quv().Mouse_SetFocus(r.param1, r.param2);
    return none();
}

} // namespace

void RegisterDisplayCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {43, &Cmd_AddRenderNode},
        {44, &Cmd_RenderNode_Set},
        {67, &Cmd_RenderNode_Get},
        {68, &Cmd_Key},
        {69, &Cmd_Mouse_Set},
        {70, &Cmd_Mouse_Get},
        {72, &Cmd_Mouse_SetFocus},
        {313, &Cmd_Display_SetVerticalSync},
        {333, &Cmd_Display_Set},
        {334, &Cmd_Display_Get},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
