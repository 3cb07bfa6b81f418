// Sensor, extension and plug-in commands: load sensor and renderer plug-ins,
// modifiers, image generators, custom nodes and extensions, send them commands and read
// their data. Extensions get a quv::Data record of the command's fields (or
// of the record queued by 325, where a row says so) and may leave a script
// object in it: rows whose member answers nothing hand that object back,
// rows that answer an id release it.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtensionData.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/ExtensionCalls.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Data.h"
#include "core/Quv.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace QuvPython {

namespace {

PyObject* Cmd_AddSensor(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddSensor(r.message)); }

// 9 the description, 28 the file name, anything else the data block; a
// sensor without data reads as seven zeros.
PyObject* Cmd_Sensor_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 9: return StringObject(quv().Sensor_GetName(r.param2));
    case 28: return StringObject(quv().Sensor_GetFilename(r.param2));
    default: break;
    }
    int count = 0;
    const float* data = quv().Sensor_GetData(r.param2, count);
    if (!data)
    {
        static const float zeros[7] = {};
        return FloatList(zeros, 7);
    }
    return FloatList(data, count);
}

PyObject* Cmd_AddRenderer(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddRenderer(r.param1, r.message)); }

PyObject* Cmd_Sensor_Reset(const QuvCommandRecord& r)
{
    quv().Sensor_Reset(r.param1);
    Py_RETURN_NONE;
}

PyObject* Cmd_Sensor_Command(const QuvCommandRecord& r)
{
    quv().Sensor_Command(r.param1, r.x, r.y, r.z, r.q, r.message);
    Py_RETURN_NONE;
}

// A plug-in's data block as a list; [] without data, and for a negative
// count a plug-in reports.
PyObject* pluginData(const float* data, int count) { return FloatList(data, data && count > 0 ? count : 0); }

PyObject* Cmd_AddImageGen(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddImageGen(ImageGenName().c_str(), r.param1, r.message, r.x, r.y, r.z, r.q));
}

PyObject* Cmd_ImageGen_Command(const QuvCommandRecord& r)
{
    quv().ImageGen_Command(r.param1, r.param2, r.message, r.x, r.y, r.z, r.q);
    Py_RETURN_NONE;
}

// The custom node whose plug-in name and value command 168 stored.
PyObject* Cmd_AddCustomChild(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddCustomChild(CustomChildName().c_str(), CustomChildParam(), r.param1, r.param2,
                                                r.message, r.x, r.y, r.z, r.q));
}

PyObject* Cmd_AddModifier(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddModifier(r.message)); }

PyObject* Cmd_Modifier_SetParams(const QuvCommandRecord& r)
{
    quv().Modifier_SetParams(r.param1, r.param2, r.message, r.x, r.y, r.z, r.q);
    Py_RETURN_NONE;
}

// The parameters, then the plug-in's command.
PyObject* Cmd_Modifier_Set(const QuvCommandRecord& r)
{
    PyObject* none = Cmd_Modifier_SetParams(r);
    quv().Modifier_Command(r.param1);
    return none;
}

// ModifyNode (param2 the node) and ModifyScene (param2 the scene).
template <void (Quv::*Member)(int, int)>
PyObject* Cmd_Modifier_ModifyOf(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2);
    Py_RETURN_NONE;
}

PyObject* Cmd_Modifier_ModifyTexture(const QuvCommandRecord& r)
{
    quv().Modifier_ModifyTexture(r.param1, r.param2, toInt(r.x));
    Py_RETURN_NONE;
}

PyObject* Cmd_CustomNode_Command(const QuvCommandRecord& r)
{
    quv().CustomNode_Command(r.param1, r.param2, r.message, r.x, r.y, r.z, r.q);
    Py_RETURN_NONE;
}

// The rows that read the data block of the plug-in object of param1.
template <auto Member>
PyObject* Cmd_PluginGetData(const QuvCommandRecord& r)
{
    int count = 0;
    const float* data = (quv().*Member)(r.param1, count);
    return pluginData(data, count);
}

PyObject* Cmd_Extension_RemoveObject(const QuvCommandRecord& r)
{
    return BoolObject(quv().Extension_RemoveObject(r.param1));
}

PyObject* Cmd_Extension_RemoveSensor(const QuvCommandRecord& r)
{
    return BoolObject(quv().Extension_RemoveSensor(r.param1));
}

// The options come from the record queued by 325; without one, -1.
PyObject* Cmd_AddExtension(const QuvCommandRecord& r)
{
    QueuedExtensionData options;
    if (!options)
        return PyLong_FromLong(-1);
    const int id = quv().AddExtension(r.message, options.data);
    return IdAfterCall(id, options.data);
}

// The node's data come from the record queued by 325; without one, -1.
PyObject* Cmd_AddExtensionNode(const QuvCommandRecord& r)
{
    QueuedExtensionData queued;
    if (!queued)
        return PyLong_FromLong(-1);
    const int id = quv().AddExtensionNode(r.param1, r.param2, toInt(r.x), queued.data);
    return IdAfterCall(id, queued.data);
}

// The modifiers take their data from the record queued by 325 and do
// nothing without one.
PyObject* Cmd_Extension_ModifyNode(const QuvCommandRecord& r)
{
    QueuedExtensionData queued;
    if (!queued)
        Py_RETURN_NONE;
    quv().Extension_ModifyNode(r.param1, r.param2, queued.data);
    return ReturnValueOf(queued.data);
}

// ModifyTexture (param2 the texture, int(x) its kind) and ModifyLinkable
// (param2 the linkable, int(x) its type).
template <void (Quv::*Member)(int, int, int, quv::Data&)>
PyObject* Cmd_Extension_ModifyOf(const QuvCommandRecord& r)
{
    QueuedExtensionData queued;
    if (!queued)
        Py_RETURN_NONE;
    (quv().*Member)(r.param1, r.param2, toInt(r.x), queued.data);
    return ReturnValueOf(queued.data);
}

// 9 the extension's name, 28 its library file; None for anything else.
PyObject* Cmd_Extension_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 9: return StringObject(quv().Extension_GetName(r.param2));
    case 28: return StringObject(quv().Extension_GetFilename(r.param2));
    default: Py_RETURN_NONE;
    }
}

// 28 the sensor's name, 90 its button count, 91 its button mask, 92 one
// button (int(x)); anything else its data block ([] without data).
PyObject* Cmd_Extension_GetSensor(const QuvCommandRecord& r)
{
    Quv& core = quv();
    const int sensor = r.param2;
    switch (r.param1)
    {
    case 28: return StringObject(core.Extension_GetSensorName(sensor));
    case 90: return PyLong_FromLong(core.Extension_GetSensorButtonCount(sensor));
    case 91: return PyLong_FromLong(core.Extension_GetSensorButtonState(sensor));
    case 92: return PyLong_FromLong(core.Extension_GetSensorButtonState(sensor, toInt(r.x)));
    default: break;
    }
    std::uint64_t count = 0;
    const float* data = core.Extension_GetSensorData(sensor, count);
    return FloatList(data, data ? static_cast<int>(std::min<std::uint64_t>(count, INT_MAX)) : 0);
}

} // namespace

void RegisterPluginCommands()
{
    SetCommandHandler(19, &Cmd_Modifier_Set);
    SetCommandHandler(27, &Cmd_AddSensor);
    SetCommandHandler(28, &Cmd_AddRenderer);
    SetCommandHandler(88, &Cmd_Sensor_Reset);
    SetCommandHandler(89, &Cmd_Sensor_Command);
    SetCommandHandler(90, &Cmd_Sensor_Get);
    SetCommandHandler(132, &Cmd_PluginGetData<&Quv::Modifier_GetData>);
    SetCommandHandler(158, &Cmd_Modifier_ModifyTexture);
    SetCommandHandler(159, &Cmd_Modifier_SetParams);
    SetCommandHandler(161, &Cmd_AddModifier);
    SetCommandHandler(162, &Cmd_Modifier_ModifyOf<&Quv::Modifier_ModifyNode>);
    SetCommandHandler(163, &Cmd_AddImageGen);
    SetCommandHandler(164, &Cmd_ImageGen_Command);
    SetCommandHandler(169, &Cmd_AddCustomChild);
    SetCommandHandler(170, &Cmd_CustomNode_Command);
    SetCommandHandler(171, &Cmd_PluginGetData<&Quv::CustomNode_GetData>);
    SetCommandHandler(176, &Cmd_PluginGetData<&Quv::ImageGen_GetData>);
    SetCommandHandler(178, &Cmd_CallWithData<&Quv::Extension_Command>);
    SetCommandHandler(179, &Cmd_AddExtensionNode);
    SetCommandHandler(180, &Cmd_CallWithData<&Quv::Extension_CommandNode>);
    SetCommandHandler(181, &Cmd_AddWithData<&Quv::AddExtensionTexture>);
    SetCommandHandler(182, &Cmd_CallWithData<&Quv::Extension_CommandTexture>);
    SetCommandHandler(183, &Cmd_Extension_ModifyNode);
    SetCommandHandler(184, &Cmd_Extension_ModifyOf<&Quv::Extension_ModifyTexture>);
    SetCommandHandler(204, &Cmd_Extension_Get);
    SetCommandHandler(205, &Cmd_AddWithData<&Quv::AddExtensionSensor>);
    SetCommandHandler(206, &Cmd_CallWithData<&Quv::Extension_CommandSensor>);
    SetCommandHandler(207, &Cmd_CallWithData<&Quv::Extension_ResetSensor>);
    SetCommandHandler(208, &Cmd_Extension_GetSensor);
    SetCommandHandler(278, &Cmd_Modifier_ModifyOf<&Quv::Modifier_ModifyScene>);
    SetCommandHandler(341, &Cmd_AddExtension);
    SetCommandHandler(373, &Cmd_AddWithData<&Quv::AddExtensionObject>);
    SetCommandHandler(374, &Cmd_CallWithData<&Quv::Extension_CommandObject>);
    SetCommandHandler(375, &Cmd_Extension_RemoveObject);
    SetCommandHandler(378, &Cmd_Extension_RemoveSensor);
    SetCommandHandler(382, &Cmd_Extension_ModifyOf<&Quv::Extension_ModifyLinkable>);
    SetCommandHandler(404, &Cmd_AddWithData<&Quv::Extension_GetSensorGroupChild>);
}

} // namespace QuvPython
