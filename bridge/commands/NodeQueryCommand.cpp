// Command 99: one query for the state of a node of any kind. param1 selects
// the query, param2 is the node id; x, y and the message feed the query as
// each selector says. Unlisted selectors, in the range -2 to 129 or outside
// it, answer 0 without a call.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <algorithm>
#include <list>
#include <map>
#include <string>

namespace QuvPython {

namespace {

// A dict of each key to the list of its texts.
PyObject* descriptionMap(const QuvCommandRecord& r)
{
    std::map<std::string, std::list<std::string>> descriptions;
    quv().Node_GetDescriptionMap(r.param2, r.message, descriptions, toInt(r.x));
    PyRef dict(PyDict_New());
    if (!dict)
        return nullptr;
    for (const auto& entry : descriptions)
    {
        PyRef key(StringObject(entry.first.c_str()));
        PyRef texts(StringList(entry.second));
        if (!key || !texts || PyDict_SetItem(dict.get(), key.get(), texts.get()) < 0)
            return nullptr;
    }
    return dict.release();
}

// A property of no value is None, of one a float, of more a list.
PyObject* property(const QuvCommandRecord& r)
{
    float* values = FreshResultBuffer();
    const int count = std::clamp(quv().Node_GetProperty(r.param2, r.message, values, 16), 0, 16);
    if (count == 0)
        Py_RETURN_NONE;
    if (count == 1)
        return PyFloat_FromDouble(values[0]);
    return FloatList(values, count);
}

PyObject* firstDescription(const QuvCommandRecord& r)
{
    std::list<std::string> texts;
    quv().Node_GetDescriptionList(r.param2, r.message, texts, toInt(r.x));
    return StringObject(texts.empty() ? "" : texts.front().c_str());
}

PyObject* Cmd_Node_Get(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    const int id = r.param2;
    const int x = toInt(r.x);
    const int y = toInt(r.y);
    const char* message = r.message;
    switch (r.param1)
    {
    case -2: return ResultBufferList(3, [&](float* out) { engine.Node_GetVelocity(id, out, x); });
    case 0: return ResultBufferList(3, [&](float* out) { engine.Node_GetTranslation(id, out, x); });
    case 1: return ResultBufferList(3, [&](float* out) { engine.Node_GetScale(id, out, x); });
    case 2: return ResultBufferList(4, [&](float* out) { engine.Node_GetAxisAngle(id, out, x); });
    case 3: return ResultBufferList(3, [&](float* out) { engine.Node_GetEuler(id, out, x); });
    case 4: return ResultBufferList(4, [&](float* out) { engine.Node_GetQuat(id, out, x); });
    case 5: return ResultBufferList(6, [&](float* out) { engine.Node_GetLookVector(id, out, x); });
    case 6: return ResultBufferList(16, [&](float* out) { engine.Node_GetMatrix(id, out, x, message); });
    case 7: return ResultBufferList(6, [&](float* out) { engine.Node_GetBoundingBox(id, out, x, message, y); });
    case 8: return ResultBufferList(4, [&](float* out) { engine.Node_GetBoundingSphere(id, out, x, message, y); });
    case 9: return StringObject(engine.Node_GetText(id));
    case 10: return ResultBufferList(3, [&](float* out) { engine.Node_GetColor(id, out, message, x, y); });
    case 11: return PyFloat_FromDouble(engine.Node_GetAlpha(id, message, y));
    case 12: return IdsOf([&](std::list<int>& ids) { engine.Node_GetChildList(id, ids); });
    case 13: return IdsOf([&](std::list<int>& ids) { engine.Node_GetParentList(id, ids); });
    case 14: return StringObject(engine.Node_GetFont(id));
    case 15: return PyLong_FromLong(engine.Node_GetAlignment(id, message));
    case 16: return PyFloat_FromDouble(engine.Node_GetResolution(id));
    case 17: return ResultBufferList(3, [&](float* out) { engine.Node_GetCenter(id, out, x); });
    case 18: return BoolObject(engine.Node_GetVisible(id, message, x));
    case 19: return PyLong_FromLong(engine.Node_GetBillboard(id));
    case 25: return PyLong_FromLong(engine.Avatar_GetAnimation(id, message));
    case 28: return StringObject(engine.Node_GetFilename(id));
    case 32: return BoolObject(engine.GUI_GetFocus(id));
    case 33: return PyFloat_FromDouble(engine.GUI_GetLength(id));
    case 34: return PyLong_FromLong(engine.GUI_GetFocusedNode());
    case 36: return PyLong_FromLong(engine.Textbox_GetCursorPos(id));
    case 37: return PyLong_FromLong(engine.DropList_GetSelection(id));
    case 38: return PyLong_FromLong(engine.DropList_GetNumItems(id));
    case 39: return StringObject(engine.DropList_GetItemText(id, x));
    case 40: return StringObject(engine.Avatar_GetConfigVariable(id, message, nullptr));
    case 41: return PyFloat_FromDouble(engine.Face_GetMorph(id, x));
    case 42: return PyLong_FromLong(engine.Face_GetMorphID(id, message));
    case 43: return TextsOf([&](std::list<std::string>& names) { engine.Face_GetMorphNames(id, names); });
    case 44: return PyFloat_FromDouble(engine.Avatar_GetSpeed(id, x));
    case 45: return PyFloat_FromDouble(engine.Avatar_GetAnimationTime(id, x));
    case 46: return PyFloat_FromDouble(engine.Avatar_GetDuration(id, x));
    case 47: return BoolObject(engine.Avatar_GetActionRunning(id, x));
    case 48: return BoolObject(engine.Avatar_GetCycleRunning(id, x));
    case 49: return TextsOf([&](std::list<std::string>& names) { engine.Avatar_GetMeshNames(id, names); });
    case 50: return TextsOf([&](std::list<std::string>& names) { engine.Avatar_GetAnimationNames(id, names); });
    case 51: return IdsOf([&](std::list<int>& ids) { engine.Avatar_GetBoneList(id, ids, toBool(r.x)); });
    case 52: return TextsOf([&](std::list<std::string>& names) { engine.Face_GetGeomNames(id, names); });
    case 56: return ResultBufferList(3, [&](float* out) { engine.Node_GetAngluarVelocity(id, out, x); });
    case 57: return BoolObject(engine.Node_IsChild(id, x));
    case 58: return BoolObject(engine.Node_IsParent(id, x));
    case 59: return PyFloat_FromDouble(engine.Node_GetShapeMaterial(id, x, y));
    case 60: return IdsOf([&](std::list<int>& ids) { engine.Node_GetPhysicsShapes(id, ids); });
    case 61: return ResultBufferList(3, [&](float* out) { engine.Node_GetShapePosition(id, x, out); });
    case 62: return ResultBufferList(4, [&](float* out) { engine.Node_GetShapeRotation(id, x, out); });
    case 63: return PyLong_FromLong(engine.Node_GetShapeType(id, x));
    case 69: return PyLong_FromLong(engine.Light_GetNumber(id));
    case 72: return PyLong_FromLong(engine.OTF_GetVertexCount(id));
    case 73: return ResultBufferList(3, [&](float* out) { engine.OTF_GetVertex(id, x, out, y); });
    case 74: return ResultBufferList(3, [&](float* out) { engine.OTF_GetNormal(id, x, out, y); });
    case 75: return ResultBufferList(3, [&](float* out) { engine.OTF_GetTexCoord(id, x, out, y); });
    case 76: return ResultBufferList(4, [&](float* out) { engine.OTF_GetVertexColor(id, x, out); });
    case 79: return PyLong_FromLong(engine.Avatar_GetMesh(id, message));
    case 80: return PyFloat_FromDouble(engine.Avatar_GetMeshMorph(id, x));
    case 81: return TextsOf([&](std::list<std::string>& names) { engine.Avatar_GetMorphNames(id, names); });
    case 83: return PyLong_FromLong(engine.Avatar_GetMorphID(id, message));
    case 85: return PyLong_FromUnsignedLong(engine.Node_GetNodeMask(id, message, x));
    case 86:
        return TextsOf([&](std::list<std::string>& names) {
            engine.Node_GetNodeNames(id, message, static_cast<unsigned>(y), names, x);
        });
    case 95: return PyLong_FromLong(engine.GUI_GetModalNode());
    case 96: return PyLong_FromLong(engine.Node_GetOpMode(id));
    case 111:
        return TextsOf(
            [&](std::list<std::string>& texts) { engine.Node_GetDescriptionList(id, message, texts, x); });
    case 112: return firstDescription(r);
    case 113: return descriptionMap(r);
    case 114: return PyLong_FromLong(engine.GUI_GetEnabled(id));
    case 116: return PyLong_FromLong(engine.Node_GetAutoScale(id));
    case 118: return BoolObject(engine.Light_GetEnabled(id));
    case 120: return PyLong_FromLong(engine.Node_GetAsyncStatus(id));
    case 121: return PyLong_FromLong(engine.Node_GetReferenceFrame(id));
    case 122: return property(r);
    case 123: return PyLong_FromUnsignedLong(engine.Node_GetBoxTransform(id));
    case 124: return ResultBufferList(2, [&](float* out) { engine.Node_GetBoxPivot(id, out); });
    case 125: return ResultBufferList(4, [&](float* out) { engine.Node_GetBoxAnchor(id, out); });
    case 126: return ResultBufferList(4, [&](float* out) { engine.Node_GetBoxOffset(id, out); });
    case 127: return PyLong_FromLong(engine.Node_GetTextOverflow(id, message));
    case 128: return PyLong_FromLong(engine.Node_GetTexQuadDisplayMode(id, message, x));
    case 129: return BoolObject(engine.GUI_GetHover(id));
    default: return PyLong_FromLong(0);
    }
}

} // namespace

void RegisterNodeQueryCommand() { SetCommandHandler(99, &Cmd_Node_Get); }

} // namespace QuvPython
