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

// Stand-in: players and video textures are not built yet; creating one fails
// and the members act as for an id that names nothing. The code that loads or
// replaces a video texture's image data keeps an image whose user value
// "quv_buffer_views" is above 0, and its bytes, alive.
int Quv::AddAudio(const char*, int) { return -1; }
int Quv::AddVideoTex(const char*, int, int) { return -1; }
void Quv::Media_Play(int) {}
void Quv::Media_Stop(int) {}
void Quv::Media_Pause(int) {}
void Quv::Media_SetVolume(int, double) {}
void Quv::Media_SetBalance(int, float) {}
void Quv::Media_SetTime(int, double) {}
void Quv::Media_SetFrame(int, int) {}
void Quv::Media_SetRate(int, double) {}
void Quv::Media_SetLoop(int, int) {}
void Quv::Media_SetStopTime(int, double) {}
double Quv::Media_GetTime(int) { return 0.0; }
double Quv::Media_GetDuration(int) { return 0.0; }
int Quv::Media_GetFrame(int) { return 0; }
int Quv::Media_GetFrameCount(int) { return 0; }
int Quv::Media_GetState(int) { return 0; }
const char* Quv::Media_GetFilename(int) { return nullptr; }
void Quv::Video_SetLiveUpdate(int, int) {}
void Quv::Video_UpdateImage(int) {}
