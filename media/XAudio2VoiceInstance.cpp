#include "media/XAudio2VoiceInstance.h"

#include "platform/audio/AudioEngine.h"

#include <mutex>
#include <unordered_map>

namespace {

struct SerialMap
{
    std::mutex mutex;
    std::uint64_t last = 0;
    std::unordered_map<std::uint64_t, XAudio2VoiceInstance*> instances;
};

// Never destroyed: the sound thread may still free instances while static
// destructors run at exit.
SerialMap& serials()
{
    static SerialMap* const map = new SerialMap;
    return *map;
}

} // namespace

XAudio2VoiceInstance::XAudio2VoiceInstance(std::shared_ptr<quv::audio::AudioEngine> engine,
                                           quv::audio::SourceVoice* voice, XAudio2Wave* wave)
    : _engine(std::move(engine)), _voice(voice), _wave(wave)
{
    SerialMap& map = serials();
    std::lock_guard<std::mutex> lock(map.mutex);
    _serial = ++map.last;
    map.instances.emplace(_serial, this);
}

XAudio2VoiceInstance::~XAudio2VoiceInstance()
{
    {
        SerialMap& map = serials();
        std::lock_guard<std::mutex> lock(map.mutex);
        map.instances.erase(_serial);
    }
    destroyVoice();
}

XAudio2VoiceInstance* XAudio2VoiceInstance::find(std::uint64_t serial)
{
    SerialMap& map = serials();
    std::lock_guard<std::mutex> lock(map.mutex);
    auto found = map.instances.find(serial);
    return found == map.instances.end() ? nullptr : found->second;
}

void XAudio2VoiceInstance::destroyVoice()
{
    if (_voice)
        _voice->destroyVoice();
    _voice = nullptr;
}
