// Sensor, extension and plug-in commands: load sensor plug-ins and read
// their data.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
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

} // namespace

void RegisterPluginCommands()
{
    SetCommandHandler(27, &Cmd_AddSensor);
    SetCommandHandler(90, &Cmd_Sensor_Get);
}

} // namespace QuvPython
