#pragma once
// XAudio2Wave: a sound file in the sound engine's cache: its wave data and a
// pool of source voices. A play reuses a voice whose last play ended (only
// this wave's voices, so the format always matches), else makes one. Every
// voice calls back into the wave when a buffer ends; the wave only posts that
// to the sound thread, where the voice moves from the active set to the idle
// set.
//
// All members but onBufferEnd run on the sound thread. The wave's lock guards
// its two sets; when a mixer's lock is needed too, the wave's is taken first.

#include "core/Referenced.h"
#include "media/WaveData.h"
#include "media/XAudio2VoiceInstance.h"
#include "platform/audio/AudioTypes.h"

#include <osg/ref_ptr>

#include <memory>
#include <mutex>
#include <set>
#include <string>

class QuvSoundMixer;

class XAudio2Wave : public quv::Referenced, public quv::audio::VoiceCallback
{
public:
    XAudio2Wave() = default;
    // Takes every voice out of its mixer and destroys its source voice.
    ~XAudio2Wave() override;

    // Reads the file (a full path); false when it is not a usable WAV.
    bool load(const std::string& path);
    // Plays the wave once (loops 0), endlessly (loops negative) or loops
    // times into the mixer. "** ERROR: Failed to play sound file" when no
    // source voice can be made for its format.
    void play(const std::shared_ptr<quv::audio::AudioEngine>& engine, QuvSoundMixer* mixer, int loops);
    // Stops and flushes the active voices playing in the mixer (every active
    // voice for null) and takes them out of it; they stay active until their
    // end is reported.
    void stop(QuvSoundMixer* mixer);
    // Lets the active voices in the mixer (every one for null) finish their
    // current pass.
    void exitLoop(QuvSoundMixer* mixer);
    // The voice's buffer ended: out of its mixer, from active to idle.
    void voiceEnded(XAudio2VoiceInstance* voice);
    // Destroys the idle voices.
    void releaseIdleVoices();
    // Whether a voice is still playing or waiting for its end to be reported.
    bool hasActiveVoices();

    // A mixing thread: posts the ended buffer's serial to the sound thread.
    void onBufferEnd(std::uint64_t context) override;

private:
    using VoiceSet = std::set<osg::ref_ptr<XAudio2VoiceInstance>>;

    osg::ref_ptr<quv::WaveData> _data;
    VoiceSet _active;
    VoiceSet _idle;
    std::mutex _lock;
};
