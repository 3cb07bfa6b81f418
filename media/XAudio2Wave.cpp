#include "media/XAudio2Wave.h"

#include "core/LogLine.h"
#include "media/QuvSound.h"
#include "media/QuvSoundMixer.h"
#include "media/QuvSoundRequests.h"
#include "platform/audio/AudioEngine.h"

namespace {

constexpr float kMaxFrequencyRatio = 1024.0f;

std::uint32_t loopCountFor(int loops)
{
    if (loops < 0)
        return quv::audio::kLoopInfinite;
    if (loops == 0)
        return 0;
    return static_cast<std::uint32_t>(std::min(loops - 1, static_cast<int>(quv::audio::kMaxLoopCount)));
}

} // namespace

XAudio2Wave::~XAudio2Wave()
{
    for (VoiceSet* set : {&_active, &_idle})
        for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : *set)
        {
            if (voice->mixer)
                voice->mixer->removeVoice(voice.get());
            voice->mixer = nullptr;
            voice->destroyVoice();
        }
}

bool XAudio2Wave::load(const std::string& path)
{
    _data = quv::readWaveFile(path);
    return _data.valid();
}

void XAudio2Wave::play(const std::shared_ptr<quv::audio::AudioEngine>& engine, QuvSoundMixer* mixer, int loops)
{
    osg::ref_ptr<XAudio2VoiceInstance> voice;
    {
        std::lock_guard<std::mutex> lock(_lock);
        if (!_idle.empty())
        {
            voice = *_idle.begin();
            _idle.erase(_idle.begin());
        }
    }
    if (voice && voice->voice())
    {
        if (!voice->stopped)
        {
            voice->stopped = true;
            voice->voice()->stop();
        }
        voice->voice()->flushSourceBuffers();
    }
    else
    {
        quv::audio::SourceVoice* source = nullptr;
        if (quv::audio::failed(engine->createSourceVoice(source, _data->format.data(), _data->format.size(), 0,
                                                         kMaxFrequencyRatio, this)))
        {
            quv::logLine(osg::FATAL, "** ERROR: Failed to play sound file");
            return;
        }
        voice = new XAudio2VoiceInstance(engine, source, this);
    }
    std::lock_guard<std::mutex> lock(_lock);
    _active.insert(voice);
    quv::audio::AudioBuffer buffer;
    buffer.flags = quv::audio::kEndOfStream;
    buffer.audioBytes = static_cast<std::uint32_t>(std::min<std::size_t>(_data->samples.size(), 0xFFFFFFFFu));
    buffer.audioData = _data->samples.data();
    buffer.loopCount = loopCountFor(loops);
    buffer.context = voice->serial();
    if (quv::audio::failed(voice->voice()->submitSourceBuffer(buffer)))
        return;
    if (voice->mixer)
        voice->mixer->removeVoice(voice.get());
    voice->mixer = mixer;
    mixer->addVoice(voice.get());
}

void XAudio2Wave::stop(QuvSoundMixer* mixer)
{
    std::lock_guard<std::mutex> lock(_lock);
    for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : _active)
    {
        if (mixer && voice->mixer != mixer)
            continue;
        if (quv::audio::SourceVoice* source = voice->voice())
        {
            if (!voice->stopped)
            {
                voice->stopped = true;
                source->stop();
            }
            source->flushSourceBuffers();
        }
        if (voice->mixer)
            voice->mixer->removeVoice(voice.get());
        voice->mixer = nullptr;
    }
}

void XAudio2Wave::exitLoop(QuvSoundMixer* mixer)
{
    std::lock_guard<std::mutex> lock(_lock);
    for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : _active)
        if ((!mixer || voice->mixer == mixer) && voice->voice())
            voice->voice()->exitLoop();
}

void XAudio2Wave::voiceEnded(XAudio2VoiceInstance* voice)
{
    std::lock_guard<std::mutex> lock(_lock);
    osg::ref_ptr<XAudio2VoiceInstance> held = voice;
    if (voice->mixer)
        voice->mixer->removeVoice(voice);
    voice->mixer = nullptr;
    if (_active.erase(held))
        _idle.insert(held);
}

void XAudio2Wave::releaseIdleVoices()
{
    VoiceSet released;
    {
        std::lock_guard<std::mutex> lock(_lock);
        released.swap(_idle);
    }
}

bool XAudio2Wave::hasActiveVoices()
{
    std::lock_guard<std::mutex> lock(_lock);
    return !_active.empty();
}

void XAudio2Wave::onBufferEnd(std::uint64_t context)
{
    if (context != 0)
        QuvSound::get().post(QuvSoundRequest::VoiceEnded, 0, static_cast<quv::win::LPARAM>(context));
}
