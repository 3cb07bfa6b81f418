#pragma once
// XAudio2VoiceInstance: one source voice of a cached sound file. It belongs to
// its wave for life and moves between the wave's active and idle sets; while
// it plays into a mixer it also sits in the mixer's voice set.
//
// Each instance has a serial of its own, the context of every buffer it plays:
// an ended buffer names the serial, never the instance's address, so a notice
// that arrives after the instance was freed (or its address reused) finds
// nothing and is dropped. Instances are made and freed on the sound thread.

#include "core/Referenced.h"

#include <cstdint>
#include <memory>

namespace quv {
namespace audio {
class AudioEngine;
class SourceVoice;
} // namespace audio
} // namespace quv
class XAudio2Wave;
class QuvSoundMixer;

class XAudio2VoiceInstance : public quv::Referenced
{
public:
    // Takes the source voice (owned); the instance is stopped and in no mixer.
    XAudio2VoiceInstance(std::shared_ptr<quv::audio::AudioEngine> engine, quv::audio::SourceVoice* voice,
                         XAudio2Wave* wave);
    // Destroys the source voice if it still exists.
    ~XAudio2VoiceInstance() override;

    // The instance of a serial; null when none lives.
    static XAudio2VoiceInstance* find(std::uint64_t serial);

    std::uint64_t serial() const { return _serial; }
    // The source voice; null once destroyed.
    quv::audio::SourceVoice* voice() const { return _voice; }
    XAudio2Wave* wave() const { return _wave; }
    // Destroys the source voice now; no notice of it comes afterwards.
    void destroyVoice();

    // Whether the source voice is known to be stopped (sound thread).
    bool stopped = true;
    // The mixer the voice plays into; null in none (sound thread).
    QuvSoundMixer* mixer = nullptr;

private:
    std::shared_ptr<quv::audio::AudioEngine> _engine;
    quv::audio::SourceVoice* _voice;
    XAudio2Wave* _wave;
    std::uint64_t _serial;
};
