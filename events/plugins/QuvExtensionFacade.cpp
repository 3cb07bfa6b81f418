#include "core/Quv.h"

#include "core/Linkable.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/links/QuvRemovalMark.h"

// Stand-in: extensions are not built yet; the sensor is unlinked and leaves its table.
bool Quv::Extension_RemoveSensor(int id)
{
    QuvContext& c = QuvEngineState::get().context();
    osg::ref_ptr<quv::Object> sensor = c.extensionSensors.get(id);
    if (!sensor)
        return false;
    QuvRemovalMark mark(sensor.get());
    if (!mark.owns())
        return false;
    if (auto* linkable = dynamic_cast<quv::Linkable*>(sensor.get()))
        Linkable_Unlink(linkable);
    return quvRemoveFromTable(*this, c.extensionSensors, id);
}

// Stand-in: extensions are not built yet; the object only leaves its table.
bool Quv::Extension_RemoveObject(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().extensionObjects, id);
}
