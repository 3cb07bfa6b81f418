#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/plugins/LoadedInstance.h"
#include "events/plugins/QuvPlugin.h"
#include "scene/PluginLibraries.h"

#include <osgDB/DynamicLibrary>

namespace {

QuvPlugin* sensorOf(int id) { return QuvEngineState::get().context().sensors.get(id); }

} // namespace

int Quv::AddSensor(const char* name)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name);
    if (!library)
        return -1;
    QuvContext& c = QuvEngineState::get().context();
    osg::ref_ptr<QuvPlugin> sensor;
    if (QuvPlugin* loaded = loadedInstance(c.sensors, library.get()))
    {
        sensor = loaded->clone();
        if (!sensor->initialize())
            return -1;
    }
    else
    {
        sensor = QuvPlugin::load(library.get(), name);
        if (!sensor || !sensor->initialize())
            return -1;
        QuvGlobalState::get().addCapturedLibrary(name);
        ensurePluginTask();
    }
    return c.sensors.addObject(sensor.get());
}

const char* Quv::Sensor_GetFilename(int id)
{
    QuvPlugin* sensor = sensorOf(id);
    return sensor ? sensor->getFilename().c_str() : nullptr;
}

const char* Quv::Sensor_GetName(int id)
{
    QuvPlugin* sensor = sensorOf(id);
    return sensor ? sensor->getDescription() : nullptr;
}

float* Quv::Sensor_GetData(int id, int& count)
{
    QuvPlugin* sensor = sensorOf(id);
    if (!sensor)
        return nullptr;
    count = sensor->getSize();
    return sensor->getData();
}

void Quv::Sensor_Reset(int id)
{
    if (osg::ref_ptr<QuvPlugin> sensor = sensorOf(id))
        sensor->reset();
}

void Quv::Sensor_Command(int id, float value, float x, float y, float z, const char* text)
{
    if (osg::ref_ptr<QuvPlugin> sensor = sensorOf(id))
        sensor->command(value, x, y, z, text);
}
