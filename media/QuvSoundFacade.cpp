#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "media/QuvSound.h"
#include "media/QuvSoundMixer.h"

#include <type_traits>
#include <vector>

namespace {

QuvIDTable<QuvSoundMixer>& mixers() { return QuvEngineState::get().context().soundMixers; }

// Calls f with the mixer of the id; 0 (or nothing) for an id that names none.
template <class F>
std::invoke_result_t<F, QuvSoundMixer&> withMixer(int id, F&& f)
{
    using Result = std::invoke_result_t<F, QuvSoundMixer&>;
    QuvSoundMixer* mixer = mixers().get(id);
    if (!mixer)
        return Result();
    return f(*mixer);
}

bool hasText(const char* text) { return text && *text; }

} // namespace

void Quv::Media_PlaySound(const char* file, int mode)
{
    if (hasText(file))
        QuvSound::get().playSound(file, mode);
    else
        QuvSound::get().stopAll();
}

int Quv::AddSoundMixer(int parent, int device)
{
    osg::ref_ptr<QuvSoundMixer> mixer = QuvSound::get().addMixer(mixers().get(parent), device);
    if (!mixer)
        return -1;
    ResourceContext_AddResource(mixer.get());
    return mixers().addObject(mixer.get());
}

// Children leave before their parents, so no voice is destroyed while
// another still sends to it.
bool Quv::SoundMixer_Remove(int id)
{
    QuvSoundMixer* mixer = mixers().get(id);
    if (!mixer)
        return false;
    std::vector<int> ids;
    mixer->prepareRemove(ids);
    for (int each : ids)
        quvRemoveFromTable(*this, mixers(), each);
    return true;
}

void Quv::SoundMixer_PlaySound(int id, const char* file, int mode)
{
    withMixer(id, [&](QuvSoundMixer& m) {
        if (hasText(file))
            m.playSound(file, mode);
        else
            m.stop();
    });
}

void Quv::SoundMixer_Stop(int id)
{
    withMixer(id, [](QuvSoundMixer& m) { m.stop(); });
}

void Quv::SoundMixer_StopLoop(int id)
{
    withMixer(id, [](QuvSoundMixer& m) { m.stopLoop(); });
}

void Quv::SoundMixer_SetPaused(int id, int paused)
{
    withMixer(id, [&](QuvSoundMixer& m) { m.setPaused(paused == -1 ? !m.getPaused() : paused != 0); });
}

int Quv::SoundMixer_GetPaused(int id)
{
    return withMixer(id, [](QuvSoundMixer& m) { return m.getPaused() ? 1 : 0; });
}

void Quv::SoundMixer_SetVolume(int id, float volume)
{
    withMixer(id, [&](QuvSoundMixer& m) { m.setVolume(volume); });
}

float Quv::SoundMixer_GetVolume(int id)
{
    return withMixer(id, [](QuvSoundMixer& m) { return m.getVolume(); });
}

int Quv::SoundMixer_GetChannelCount(int id)
{
    return withMixer(id, [](QuvSoundMixer& m) { return static_cast<int>(m.getChannelCount()); });
}

int Quv::SoundMixer_GetChannelMask(int id)
{
    return withMixer(id, [](QuvSoundMixer& m) { return static_cast<int>(m.getChannelMask()); });
}

void Quv::SoundMixer_SetChannelVolume(int id, int mask, float volume)
{
    withMixer(id, [&](QuvSoundMixer& m) { m.setChannelVolume(static_cast<unsigned>(mask), volume); });
}

float Quv::SoundMixer_GetChannelVolume(int id, int mask)
{
    return withMixer(id, [&](QuvSoundMixer& m) { return m.getChannelVolume(static_cast<unsigned>(mask)); });
}

void Quv::SoundMixer_SetPitch(int id, float pitch)
{
    withMixer(id, [&](QuvSoundMixer& m) { m.setPitch(pitch); });
}

float Quv::SoundMixer_GetPitch(int id)
{
    return withMixer(id, [](QuvSoundMixer& m) { return m.getPitch(); });
}

void Quv::SoundMixer_SetFilter(int id, const QUV_AUDIO_FILTER_PARAMS& filter)
{
    withMixer(id, [&](QuvSoundMixer& m) { m.setFilter(filter); });
}

void Quv::SoundMixer_GetFilter(int id, QUV_AUDIO_FILTER_PARAMS& filter)
{
    filter.type = 0;
    withMixer(id, [&](QuvSoundMixer& m) { m.getFilter(filter); });
}
