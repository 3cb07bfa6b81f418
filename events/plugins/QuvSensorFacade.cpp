#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "events/plugins/LoadedInstance.h"
#include "events/plugins/QuvPlugin.h"
#include "events/plugins/RenderPlugin.h"
#include "render/QuvScene.h"
#include "scene/PluginLibraries.h"

#include <osg/Geode>
#include <osgDB/DynamicLibrary>

namespace {

QuvPlugin* sensorOf(int id) { return QuvEngineState::get().context().sensors.get(id); }

} // namespace

int Quv::AddSensor(const char* name)
{
    return addSensorPlugin(name, QuvPlugin::Sensor, nullptr);
}

// Only the library's loading runs unlocked for other script threads (the
// load below then finds it open); the scene, which one of them may remove
// meanwhile, is looked up again.
int Quv::AddRenderer(int scene, const char* name)
{
    if (!Scene_Get(scene))
        return -1;
    osg::ref_ptr<osgDB::DynamicLibrary> library;
    {
        QuvYieldScope yield;
        library = loadPluginLibrary(name);
    }
    QuvScene* target = Scene_Get(scene);
    if (!library || !target)
        return -1;
    return addSensorPlugin(name, QuvPlugin::Renderer, target);
}

// A further instance of a loaded library is made from the first one and
// initialised without a query; every instance takes part in updates, drawing
// and close. A renderer's drawable goes under the world root.
int Quv::addSensorPlugin(const char* name, int kind, QuvScene* scene)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name);
    if (!library)
        return -1;
    QuvContext& c = QuvEngineState::get().context();
    osg::ref_ptr<QuvPlugin> sensor;
    auto sameKind = [kind](const QuvPlugin& plugin) { return plugin.getKind() == kind; };
    if (QuvPlugin* loaded = loadedInstance(c.sensors, library.get(), sameKind))
    {
        sensor = loaded->clone();
        if (!sensor->initialize())
            return -1;
    }
    else
    {
        sensor = QuvPlugin::load(library.get(), name, static_cast<QuvPlugin::Kind>(kind));
        if (!sensor || !sensor->initialize())
            return -1;
        QuvGlobalState::get().addCapturedLibrary(name);
        if (kind == QuvPlugin::Sensor)
            ensurePluginTask();
    }
    if (scene)
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(new RenderPlugin(sensor.get()));
        scene->GetWorldRoot()->addChild(geode.get());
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
