#include "events/plugins/QuvSensorCallbackImpl.h"

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"

quv::SensorCallback* QuvSensorCallbackImpl::instance(Quv& engine)
{
    osg::ref_ptr<quv::SensorCallback>& callback = QuvEngineState::get().sensorCallback;
    if (!callback)
        callback = new QuvSensorCallbackImpl(engine);
    return callback.get();
}

void QuvSensorCallbackImpl::buttonDown(const int* sensorAndButton) { report(SENSOR_DOWN_EVENT, sensorAndButton); }

void QuvSensorCallbackImpl::buttonUp(const int* sensorAndButton) { report(SENSOR_UP_EVENT, sensorAndButton); }

void QuvSensorCallbackImpl::report(int eventId, const int* sensorAndButton)
{
    if (!sensorAndButton)
        return;
    if (_engine.IsMainThread())
    {
        SensorEvent event(eventId, sensorAndButton[0], sensorAndButton[1]);
        _engine.Event_Trigger(event);
    }
    else
        _engine.Event_Post(new SensorEvent(eventId, sensorAndButton[0], sensorAndButton[1]));
}
