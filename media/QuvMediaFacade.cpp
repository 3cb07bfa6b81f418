#include "core/Quv.h"

#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvFuncUpdater.h"
#include "media/QuvSound3DManager.h"

// The first 3D sound host, player or video texture registers the media step;
// it is kept for the life of the engine.
void Quv::ensureMediaTask()
{
    QuvFuncUpdater::ensureTask(*this, QuvEngineState::get().mediaTask, &Quv::Media_Update, 50);
}

void Quv::Media_Update(const quv::Event& event)
{
    if (QuvSound3DManager* sounds = QuvSound3DManager::find())
        sounds->update(event);
    // Stand-in: video textures are not built yet; their newest frames are swapped in here.
}

// Stand-in: players are not built yet; the object only leaves its table.
bool Quv::Media_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().media, id); }
