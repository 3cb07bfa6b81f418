// Sensor, extension and plug-in commands: load sensor and renderer plug-ins,
// image generators and custom nodes, send them commands and read their data.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtensionData.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Data.h"
#include "core/Quv.h"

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

// Commands that answer a new id drop the script object an extension may
// have left in the record.
PyObject* idResult(int id, quv::Data& data)
{
    Py_DECREF(ReturnValueOf(data));
    return PyLong_FromLong(id);
}

PyObject* Cmd_AddExtensionSensor(const QuvCommandRecord& r)
{
    quv::Data data;
    FillExtensionData(data, r);
    return idResult(quv().AddExtensionSensor(r.param1, data), data);
}

// The options come from the record queued by 325; without one, -1.
PyObject* Cmd_AddExtension(const QuvCommandRecord& r)
{
    std::unique_ptr<QueuedRecord> options = PopExtraArgs();
    if (!options)
        return PyLong_FromLong(-1);
    quv::Data data;
    FillExtensionData(data, options->record);
    const int id = quv().AddExtension(r.message, data);
    options.reset();
    return idResult(id, data);
}

} // namespace

void RegisterPluginCommands()
{
    SetCommandHandler(27, &Cmd_AddSensor);
    SetCommandHandler(28, &Cmd_AddRenderer);
    SetCommandHandler(88, &Cmd_Sensor_Reset);
    SetCommandHandler(89, &Cmd_Sensor_Command);
    SetCommandHandler(90, &Cmd_Sensor_Get);
    SetCommandHandler(163, &Cmd_AddImageGen);
    SetCommandHandler(164, &Cmd_ImageGen_Command);
    SetCommandHandler(170, &Cmd_CustomNode_Command);
    SetCommandHandler(171, &Cmd_PluginGetData<&Quv::CustomNode_GetData>);
    SetCommandHandler(176, &Cmd_PluginGetData<&Quv::ImageGen_GetData>);
    SetCommandHandler(205, &Cmd_AddExtensionSensor);
    SetCommandHandler(341, &Cmd_AddExtension);
    SetCommandHandler(375, &Cmd_Extension_RemoveObject);
    SetCommandHandler(378, &Cmd_Extension_RemoveSensor);
}

} // namespace QuvPython
