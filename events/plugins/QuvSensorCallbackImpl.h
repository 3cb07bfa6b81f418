#pragma once
// QuvSensorCallbackImpl: the engine's receiver of extension sensors' button
// changes, one per engine (QuvEngineState::sensorCallback, released at
// shutdown). A change becomes SENSOR_DOWN_EVENT or SENSOR_UP_EVENT with the
// sensor id and the button: sent at once on the main thread, posted for the
// next flush from any other thread.

#include "events/plugins/ExtensionObjects.h"

class Quv;

class QuvSensorCallbackImpl : public quv::SensorCallback
{
public:
    // The engine's callback, made on first use (on the main thread).
    static quv::SensorCallback* instance(Quv& engine);

    void buttonDown(const int* sensorAndButton) override;
    void buttonUp(const int* sensorAndButton) override;

private:
    explicit QuvSensorCallbackImpl(Quv& engine) : _engine(engine) {}
    void report(int eventId, const int* sensorAndButton);

    Quv& _engine;
};
