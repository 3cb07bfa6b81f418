#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: sound, video and 3D sound are not built yet.
void Quv::Media_Update(const quv::Event&) {}

// Stand-in: players and mixers are not built yet; the object only leaves its table.
bool Quv::Media_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().media, id); }
// Stand-in: mixers are not built yet; the object only leaves its table.
bool Quv::SoundMixer_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().soundMixers, id);
}

namespace {
std::string g_sound3DEngineName;
}

// Stand-in: 3D sound is not built yet; the library name is only kept.
bool Quv::Engine_LoadSound3D(const char* library)
{
    g_sound3DEngineName = library ? library : "";
    return true;
}
