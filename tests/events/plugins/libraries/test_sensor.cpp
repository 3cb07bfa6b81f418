// A sensor plug-in for the tests. Settings from the environment:
// QUV_TEST_SENSOR_FLAGS (default 0x14), QUV_TEST_SENSOR_SIZE (the size it
// asks for; unset leaves the engine's), QUV_TEST_SENSOR_FAIL (1: the
// initialisation fails). Every update writes position (frame, 2, 3) and a
// turn of 90 degrees about y, as Euler angles or as a quaternion by the flags.
// With QUV_TEST_SENSOR_DRAW=1 it is a renderer: each update draws a green
// square of side 1.6 centred on data[0..2] (set by commands) facing +z, and
// leaves the data alone.
// Compile definitions leave one entry point out: TEST_SENSOR_NO_<ENTRY>.

#include "events/plugins/QuvSensorRecord.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <osg/GL>

#include <cstring>

namespace {

// The plug-in's own object of each instance, freed in CloseSensor.
struct InstanceState
{
    int frames = 0;
};

} // namespace

extern "C" {

#ifndef TEST_SENSOR_NO_QUERY
__attribute__((visibility("default"))) void QuerySensor(QuvSensorRecord* record)
{
    pluginLog("QuerySensor %s", record->name);
    record->flags = static_cast<unsigned>(pluginSetting("QUV_TEST_SENSOR_FLAGS", 0x14));
    std::strcpy(record->description, "Test sensor");
}
#endif

#ifndef TEST_SENSOR_NO_INITIALIZE
__attribute__((visibility("default"))) void InitializeSensor(QuvSensorRecord* record)
{
    pluginLog("InitializeSensor status=%d size=%d", record->status, record->size);
    const int size = pluginSetting("QUV_TEST_SENSOR_SIZE", -1);
    if (size >= 0)
        record->size = size;
    if (pluginSetting("QUV_TEST_SENSOR_FAIL", 0) != 0)
        record->status = 0;
    else
        record->object = new InstanceState;
}
#endif

#ifndef TEST_SENSOR_NO_UPDATE
__attribute__((visibility("default"))) void UpdateSensor(QuvSensorRecord* record)
{
    auto* state = static_cast<InstanceState*>(record->object);
    ++state->frames;
    pluginLog("UpdateSensor %p frame=%d", static_cast<void*>(record), state->frames);
    if (pluginSetting("QUV_TEST_SENSOR_DRAW", 0) != 0)
    {
        const float* centre = record->data;
        glColor3f(0.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex3f(centre[0] - 0.8f, centre[1] - 0.8f, centre[2]);
        glVertex3f(centre[0] + 0.8f, centre[1] - 0.8f, centre[2]);
        glVertex3f(centre[0] + 0.8f, centre[1] + 0.8f, centre[2]);
        glVertex3f(centre[0] - 0.8f, centre[1] + 0.8f, centre[2]);
        glEnd();
        return;
    }
    if (record->size < 7)
        return;
    record->data[0] = static_cast<float>(state->frames);
    record->data[1] = 2.0f;
    record->data[2] = 3.0f;
    if (record->flags & QUV_SENSOR_QUATERNION)
    {
        record->data[3] = 0.0f;
        record->data[4] = 0.70710678f;
        record->data[5] = 0.0f;
        record->data[6] = 0.70710678f;
    }
    else
    {
        record->data[3] = 90.0f;
        record->data[4] = 0.0f;
        record->data[5] = 0.0f;
    }
}
#endif

#ifndef TEST_SENSOR_NO_RESET
__attribute__((visibility("default"))) void ResetSensor(QuvSensorRecord* record)
{
    pluginLog("ResetSensor %p", static_cast<void*>(record));
}
#endif

#ifndef TEST_SENSOR_NO_CLOSE
__attribute__((visibility("default"))) void CloseSensor(QuvSensorRecord* record)
{
    pluginLog("CloseSensor %p", static_cast<void*>(record));
    delete static_cast<InstanceState*>(record->object);
}
#endif

#ifndef TEST_SENSOR_NO_COMMAND
__attribute__((visibility("default"))) void CommandSensor(QuvSensorRecord* record)
{
    pluginLog("CommandSensor value=%g length=%zu text=%s", record->value, std::strlen(record->commandText),
              record->commandText);
}
#endif

} // extern "C"
