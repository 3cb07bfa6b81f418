#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: extensions are not built yet; the sensor only leaves its table.
bool Quv::Extension_RemoveSensor(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().extensionSensors, id);
}

// Stand-in: extensions are not built yet; the object only leaves its table.
bool Quv::Extension_RemoveObject(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().extensionObjects, id);
}
