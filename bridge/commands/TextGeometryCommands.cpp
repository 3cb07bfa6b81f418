// Text and on-the-fly geometry commands: text content, font, alignment,
// backdrop, spacing and encoding of text nodes, and geometry built layer by
// layer. param1 is the node id; the message is a text, font or sub-node name.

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

PyObject* Cmd_Node_SetText(const QuvCommandRecord& r)
{
    quv().Node_SetText(r.param1, r.message);
    return none();
}

PyObject* Cmd_Node_SetAlignment(const QuvCommandRecord& r)
{
    quv().Node_SetAlignment(r.param1, r.param2, r.message);
    return none();
}

PyObject* Cmd_AddText(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddText(r.param1, r.param2, r.message, toInt(r.x)));
}

PyObject* Cmd_Node_SetFont(const QuvCommandRecord& r)
{
    quv().Node_SetFont(r.param1, r.message);
    return none();
}

PyObject* Cmd_Node_SetResolution(const QuvCommandRecord& r)
{
    quv().Node_SetResolution(r.param1, r.x);
    return none();
}

PyObject* Cmd_Text_Set(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 1: quv().Node_SetLineSpacing(r.param1, r.x); break;
    case 2: quv().Text_SetThickness(r.param1, r.x); break;
    case 3: quv().Node_SetBackdrop(r.param1, toInt(r.x)); break;
    case 4: quv().Node_SetBackdropOffset(r.param1, r.x); break;
    case 6: quv().Node_SetFontHint(r.param1, toInt(r.x), toInt(r.y)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Text_Get(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 1: return PyFloat_FromDouble(quv().Node_GetLineSpacing(r.param1));
    case 2: return PyFloat_FromDouble(quv().Text_GetThickness(r.param1));
    case 3: return PyLong_FromLong(quv().Node_GetFontSize(r.param1));
    case 4: return PyLong_FromLong(quv().Node_GetBackdrop(r.param1));
    case 5: return PyFloat_FromDouble(quv().Node_GetBackdropOffset(r.param1));
    case 6: return PyLong_FromLong(quv().Node_GetFontHint(r.param1));
    default: return none();
    }
}

PyObject* Cmd_Node_SetFontSize(const QuvCommandRecord& r)
{
    quv().Node_SetFontSize(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Node_SetEncoding(const QuvCommandRecord& r)
{
    quv().Node_SetEncoding(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Node_SetTextOverflow(const QuvCommandRecord& r)
{
    quv().Node_SetTextOverflow(r.param1, r.param2, r.message);
    return none();
}

PyObject* Cmd_OTF_StartLayer(const QuvCommandRecord& r)
{
    if (r.param2 == 0)
        quv().OTF_StartLayer(r.param1, r.message);
    else if (r.param2 == 1)
        quv().OTF_StartLayer(toInt(r.x), r.param1, r.message);
    return none();
}

PyObject* Cmd_OTF_EndLayer(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().OTF_EndLayer(r.param1, r.param2));
}

PyObject* Cmd_OTF_Vertex(const QuvCommandRecord& r)
{
    quv().OTF_Vertex(r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_OTF_VertexColor(const QuvCommandRecord& r)
{
    quv().OTF_VertexColor(r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_OTF_LineSize(const QuvCommandRecord& r)
{
    quv().OTF_LineSize(r.x);
    return none();
}

PyObject* Cmd_OTF_PointSize(const QuvCommandRecord& r)
{
    quv().OTF_PointSize(r.x);
    return none();
}

PyObject* Cmd_OTF_AddVertex(const QuvCommandRecord& r)
{
    if (r.param2 == 0)
        return PyLong_FromLong(quv().OTF_AddVertex(r.param1, r.x, r.y, r.z));
    if (r.param2 == 1)
        quv().OTF_RemoveVertex(r.param1, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_OTF_Normal(const QuvCommandRecord& r)
{
    quv().OTF_Normal(r.x, r.y, r.z);
    return none();
}

PyObject* Cmd_OTF_SetNormal(const QuvCommandRecord& r)
{
    quv().OTF_SetNormal(r.param1, r.param2, r.x, r.y, r.z, toInt(r.q));
    return none();
}

PyObject* Cmd_OTF_TexCoord(const QuvCommandRecord& r)
{
    quv().OTF_TexCoord(r.x, r.y, r.z, r.param1);
    return none();
}

PyObject* Cmd_OTF_SetVertex(const QuvCommandRecord& r)
{
    quv().OTF_SetVertex(r.param1, r.param2, r.x, r.y, r.z, toInt(r.q));
    return none();
}

PyObject* Cmd_OTF_SetVertexColor(const QuvCommandRecord& r)
{
    quv().OTF_SetVertexColor(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

PyObject* Cmd_OTF_SetTexCoord(const QuvCommandRecord& r)
{
    quv().OTF_SetTexCoord(r.param1, r.param2, r.x, r.y, r.z, toInt(r.q));
    return none();
}

} // namespace

void RegisterTextGeometryCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {16, &Cmd_Node_SetText},
        {17, &Cmd_Node_SetAlignment},
        {22, &Cmd_AddText},
        {32, &Cmd_Node_SetFont},
        {33, &Cmd_Node_SetResolution},
        {34, &Cmd_OTF_StartLayer},
        {35, &Cmd_OTF_EndLayer},
        {36, &Cmd_OTF_Vertex},
        {37, &Cmd_OTF_VertexColor},
        {38, &Cmd_OTF_LineSize},
        {39, &Cmd_OTF_PointSize},
        {74, &Cmd_Text_Set},
        {75, &Cmd_Text_Get},
        {97, &Cmd_OTF_AddVertex},
        {197, &Cmd_Node_SetFontSize},
        {202, &Cmd_OTF_Normal},
        {203, &Cmd_OTF_SetNormal},
        {235, &Cmd_OTF_TexCoord},
        {281, &Cmd_Node_SetEncoding},
        {304, &Cmd_OTF_SetVertex},
        {305, &Cmd_OTF_SetVertexColor},
        {306, &Cmd_OTF_SetTexCoord},
        {321, &Cmd_Node_SetTextOverflow},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
