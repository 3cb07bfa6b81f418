// GUI commands: widgets (check boxes, toggle buttons and labels, sliders,
// radio buttons, text boxes, progress bars, drop lists, tab groups), GUI
// groups and canvases, the theme, the splash image and the statistics. A
// widget id comes in param1, except in the selector commands (258, 399,
// 400), where param1 selects and param2 is the id.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/IntersectResults.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "core/Event.h"
#include "core/Quv.h"
#include "core/QuvRenderStats.h"
#include "gui/QuvTheme.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNodeStats.h"

#include <osg/ref_ptr>

#include <list>

namespace QuvPython {

namespace {

// The bridge's own theme, which command 348 edits and hands to widgets; made
// on first use, so nothing of the engine runs while the library loads.
QuvTheme& bridgeTheme()
{
    static osg::ref_ptr<QuvTheme> theme = new QuvTheme;
    return *theme;
}

PyObject* Cmd_AddCheckbox(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddCheckbox(r.param1, r.param2 != 0, toInt(r.x)));
}

PyObject* Cmd_Checkbox_SetUncheckPic(const QuvCommandRecord& r)
{
    quv().Checkbox_SetUncheckPic(r.param1, r.message);
    return none();
}

PyObject* Cmd_Checkbox_SetCheckPic(const QuvCommandRecord& r)
{
    quv().Checkbox_SetCheckPic(r.param1, r.message);
    return none();
}

PyObject* Cmd_Checkbox_GetState(const QuvCommandRecord& r) { return PyLong_FromLong(quv().Checkbox_GetState(r.param1)); }

PyObject* Cmd_Checkbox_SetState(const QuvCommandRecord& r)
{
    quv().Checkbox_SetState(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_ProgressBar_SetProgress(const QuvCommandRecord& r)
{
    quv().ProgressBar_SetProgress(r.param1, r.x);
    return none();
}

PyObject* Cmd_ProgressBar_GetProgress(const QuvCommandRecord& r)
{
    return PyFloat_FromDouble(quv().ProgressBar_GetProgress(r.param1));
}

// x 0 makes a toggle button, whose second text is that of command 221; any
// other x (NaN too) a button label.
PyObject* Cmd_AddToggleButton(const QuvCommandRecord& r)
{
    if (r.x == 0.0f)
        return PyLong_FromLong(quv().AddToggleButton(r.param1, r.param2, r.message, PendingText().c_str()));
    return PyLong_FromLong(quv().AddButtonLabel(r.param1, r.param2, r.message));
}

PyObject* Cmd_AddSlider(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddSlider(r.param1, r.param2)); }

PyObject* Cmd_Slider_SetTickPos(const QuvCommandRecord& r)
{
    quv().Slider_SetTickPos(r.param1, r.x);
    return none();
}

PyObject* Cmd_Slider_SetTickSize(const QuvCommandRecord& r)
{
    quv().Slider_SetTickSize(r.param1, r.x, r.y);
    return none();
}

PyObject* Cmd_Slider_GetTickPos(const QuvCommandRecord& r) { return PyFloat_FromDouble(quv().Slider_GetTickPos(r.param1)); }

PyObject* Cmd_Slider_SetTickPic(const QuvCommandRecord& r)
{
    quv().Slider_SetTickPic(r.param1, r.message);
    return none();
}

PyObject* Cmd_Slider_SetBackgroundPic(const QuvCommandRecord& r)
{
    quv().Slider_SetBackgroundPic(r.param1, r.message);
    return none();
}

PyObject* Cmd_Slider_SetMargin(const QuvCommandRecord& r)
{
    quv().Slider_SetMargin(r.param1, r.x);
    return none();
}

PyObject* Cmd_Splash_SetImage(const QuvCommandRecord& r)
{
    quv().Splash_SetImage(r.message);
    return none();
}

PyObject* Cmd_Slider_Dragging(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().Slider_Dragging(r.param1) ? 1 : 0);
}

PyObject* Cmd_Stats_SetEnabled(const QuvCommandRecord& r)
{
    if (r.param1 == 1)
        quv().Stats_SetEnabled(r.param2, r.message);
    return none();
}

PyObject* Cmd_GUI_SetEnabled(const QuvCommandRecord& r)
{
    quv().GUI_SetEnabled(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Stats_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 1:
    {
        QuvNodeStats stats{};
        quv().Scene_GetStats(r.param2, stats);
        return NodeStatsTuple(stats);
    }
    case 2:
    {
        QuvRenderStats stats{};
        quv().Stats_GetRenderStats(stats);
        return RenderStatsTuple(stats);
    }
    default: return none();
    }
}

PyObject* Cmd_AddRadioButton(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddRadioButton(r.param1, r.message, r.param2));
}

PyObject* Cmd_AddTextbox(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddTextbox(r.param1, r.param2)); }

PyObject* Cmd_AddProgressBar(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddProgressBar(r.param1, r.param2, r.message));
}

PyObject* Cmd_AddTabGroup(const QuvCommandRecord& r)
{
    switch (toInt(r.q))
    {
    case 0: return PyLong_FromLong(quv().AddDropList(r.param1, r.param2));
    case 1: return PyLong_FromLong(quv().AddTabGroup(r.param1, r.param2));
    default: return none();
    }
}

PyObject* Cmd_GUI_SetLength(const QuvCommandRecord& r)
{
    quv().GUI_SetLength(r.param1, r.x);
    return none();
}

PyObject* Cmd_GUI_SetFocus(const QuvCommandRecord& r)
{
    quv().GUI_SetFocus(r.param1, r.param2 != 0);
    return none();
}

PyObject* Cmd_Textbox_SetCursorPos(const QuvCommandRecord& r)
{
    quv().Textbox_SetCursorPos(r.param1, r.param2);
    return none();
}

PyObject* Cmd_DropList_Set(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0: quv().DropList_InsertItem(r.param1, toInt(r.x), r.message); break;
    case 1: quv().DropList_DeleteItem(r.param1, toInt(r.x)); break;
    case 2: quv().DropList_SetSelection(r.param1, toInt(r.x)); break;
    default: break;
    }
    return none();
}

// Tells the script's handlers, at once and on this thread, that the theme
// changed, with the theme that "quv.getTheme()" gives; when that fails the
// error is printed and no event is sent.
void sendThemeChange()
{
    quv().Theme_UpdateObjects();
    PyRef theme(EvalString("quv.getTheme()", false));
    if (!theme)
        return;
    PyRef arguments(PyTuple_Pack(1, theme.get()));
    if (!arguments)
    {
        PrintError();
        return;
    }
    quv::Event event(bridge().themeChangeEventId);
    event.insertValue<PyObject*>(PythonEventObjectKey, arguments.get());
    quv().Event_Trigger(event);
}

PyObject* Cmd_Theme(const QuvCommandRecord& r)
{
    if (r.param1 == -1)
        sendThemeChange();
    else if (r.param1 == -2)
        quv().GUI_SetTheme(r.param2, &bridgeTheme());
    else if (r.param2 == 1)
        bridgeTheme().setColor(r.param1, r.x, r.y, r.z, r.q);
    else
        quv().Theme_SetColor(r.param1, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_AddGUICanvas(const QuvCommandRecord& r)
{
    switch (toInt(r.q))
    {
    case 0: return PyLong_FromLong(quv().AddGUIGroup(r.param1, r.param2));
    case 1: return PyLong_FromLong(quv().AddGUICanvas(r.param1, r.param2));
    default: return none();
    }
}

PyObject* Cmd_GUI_SetModal(const QuvCommandRecord& r)
{
    quv().GUI_SetModal(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Canvas_SetRender(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int canvas = r.param2;
    switch (r.param1)
    {
    case 1: engine.Canvas_SetRenderWorldOverlay(canvas, toInt(r.x), toInt(r.y), r.z, r.q); break;
    case 2: engine.Canvas_SetRenderWorld(canvas, toInt(r.x), toInt(r.y), r.z, r.q); break;
    case 3: engine.Canvas_SetRenderScreenOrtho(canvas, toInt(r.x)); break;
    case 4: engine.Canvas_SetRenderScreenPerspective(canvas, r.x, toInt(r.y)); break;
    case 5: engine.Canvas_SetMouseStyle(canvas, toInt(r.x), toInt(r.y)); break;
    case 6: engine.Canvas_SendMouseButtonEvent(canvas, toInt(r.x), toInt(r.y)); break;
    default: break;
    }
    return none();
}

// Selector 6 answers with node objects, 7 with Intersect objects; bit 0 of
// int(q) asks for the first hit only.
PyObject* canvasPick(const QuvCommandRecord& r, bool details)
{
    const int flags = toInt(r.q);
    std::list<QuvIntersectInfo> hits;
    quv().Canvas_Pick(r.param2, r.x, r.y, toInt(r.z), flags, hits);
    return details ? IntersectResults(hits, (flags & 1) != 0) : PickedNodes(hits, (flags & 1) != 0);
}

PyObject* Cmd_Canvas_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int canvas = r.param2;
    switch (r.param1)
    {
    case 1: return PyLong_FromLong(engine.Canvas_GetRenderMode(canvas));
    case 5: return PyLong_FromLong(engine.Canvas_GetMouseStyle(canvas));
    case 6: return canvasPick(r, false);
    case 7: return canvasPick(r, true);
    case 8:
    {
        // The line runs between the first three elements of rows 0 and 1 of the pending matrix.
        const std::array<float, 16>& m = PendingMatrix();
        return ResultBufferList(2, [&](float* out) {
            engine.Canvas_LineToCursor(canvas, m[0], m[1], m[2], m[4], m[5], m[6], toInt(r.x), toBool(r.y), out);
        });
    }
    default: return none();
    }
}

} // namespace

void RegisterGuiCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {106, &Cmd_AddCheckbox},
        {107, &Cmd_Checkbox_SetUncheckPic},
        {108, &Cmd_Checkbox_SetCheckPic},
        {109, &Cmd_Checkbox_GetState},
        {110, &Cmd_Checkbox_SetState},
        {111, &Cmd_ProgressBar_SetProgress},
        {112, &Cmd_ProgressBar_GetProgress},
        {113, &Cmd_AddToggleButton},
        {114, &Cmd_AddSlider},
        {115, &Cmd_Slider_SetTickPos},
        {116, &Cmd_Slider_SetTickSize},
        {117, &Cmd_Slider_GetTickPos},
        {118, &Cmd_Slider_SetTickPic},
        {119, &Cmd_Slider_SetBackgroundPic},
        {121, &Cmd_Slider_SetMargin},
        {151, &Cmd_Splash_SetImage},
        {152, &Cmd_Slider_Dragging},
        {174, &Cmd_Stats_SetEnabled},
        {242, &Cmd_GUI_SetEnabled},
        {258, &Cmd_Stats_Get},
        {259, &Cmd_AddRadioButton},
        {315, &Cmd_AddTextbox},
        {316, &Cmd_AddProgressBar},
        {319, &Cmd_AddTabGroup},
        {324, &Cmd_GUI_SetLength},
        {343, &Cmd_GUI_SetFocus},
        {344, &Cmd_Textbox_SetCursorPos},
        {347, &Cmd_DropList_Set},
        {348, &Cmd_Theme},
        {377, &Cmd_AddGUICanvas},
        {379, &Cmd_GUI_SetModal},
        {399, &Cmd_Canvas_SetRender},
        {400, &Cmd_Canvas_Get},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
