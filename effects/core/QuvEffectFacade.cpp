#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: effects are not built yet; the effect only leaves its table.
bool Quv::Effect_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().effects, id); }

// Stand-in: composers are not built yet; the composer only leaves its table.
bool Quv::EffectComposer_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().effectComposers, id);
}
