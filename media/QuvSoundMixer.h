#pragma once
// QuvSoundMixer: a group of sounds that scripts pause, stop, end the loops of,
// and set the volume, pitch, channel volumes and filter of, all at once.
// Mixers form trees; at the top of each stands a device mixer (on a mastering
// voice), below it submixes (on submix voices), the only mixers with ids
// (object type 27). A mixer holds its children; a child points to its parent.
//
// The main thread stores each new setting and posts a request; the sound
// thread applies it. The settings both threads read (pause, active flag,
// volume, pitch, channel volumes) are atomics; the effective pitch and pause
// belong to the sound thread. The lock guards the voice set and the child
// list; a parent's lock is taken before its children's, a wave's before a
// mixer's.

#include "core/Object.h"
#include "media/QuvAudioFilterParams.h"
#include "platform/audio/AudioTypes.h"

#include <osg/ref_ptr>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quv {
namespace audio {
class AudioEngine;
class Voice;
} // namespace audio
} // namespace quv
class XAudio2VoiceInstance;

class QuvSoundMixer : public quv::Object
{
public:
    // Sound thread: a mixer on the voice (owned), under the parent or, without
    // one, on the device of that index. A child takes its parent's channels,
    // effective pitch and pause, joins its child list and sends to its voice.
    QuvSoundMixer(std::shared_ptr<quv::audio::AudioEngine> engine, quv::audio::Voice* voice,
                  QuvSoundMixer* parent, unsigned deviceIndex);
    // Detaches, lets go of the children (their parent link cleared first) and
    // destroys the voice, on whichever thread releases the last reference.
    ~QuvSoundMixer() override;

    int GetObjectType() const override { return 27; }
    // Detaches the mixer on the sound thread and waits, then clears the id.
    void Remove() override;
    // Stores the flag; a change of the effective pause is applied.
    void SetObjectActive(bool active) override;

    // ---- Main thread: each setter stores, then posts when the value changed.

    // Plays a file into this mixer in a play mode; mode 4 waits for the load.
    void playSound(const std::string& file, int mode);
    // Stops every voice of the mixer and its descendants.
    void stop();
    // Lets every voice of the mixer and its descendants finish its pass.
    void stopLoop();
    void setPaused(bool paused);
    bool getPaused() const { return _paused.load(); }
    void setVolume(float volume);
    float getVolume() const { return _volume.load(); }
    // The own pitch; the voices play at the product of the pitches up the tree.
    void setPitch(float pitch);
    float getPitch() const { return _pitch.load(); }
    unsigned getChannelCount() const { return static_cast<unsigned>(_channelList.size()); }
    unsigned getChannelMask() const { return _channelMask; }
    // Sets every channel whose bit lies in the mask.
    void setChannelVolume(unsigned mask, float volume);
    // The first channel's (in list order) whose bit lies in the mask; 0 for none.
    float getChannelVolume(unsigned mask) const;
    // Stores the filter and posts it converted; nothing when all three values
    // equal the stored ones.
    void setFilter(const QUV_AUDIO_FILTER_PARAMS& filter);
    void getFilter(QUV_AUDIO_FILTER_PARAMS& filter) const { filter = _filter; }
    // Waits for the requests posted so far, then appends the ids to remove:
    // each child's descendants and then the child, depth first; this mixer's
    // own id last.
    void prepareRemove(std::vector<int>& ids);

    // The filter parameters for the script's filter at the sample rate: the
    // coefficient 2 sin(pi f / rate) (1 from one sixth of the rate, or for a
    // negative frequency), 1/Q within 0..1.5 (1.5 for Q 0); a type other than
    // 1 to 4 gives the neutral setting.
    static quv::audio::FilterParameters convertFilter(const QUV_AUDIO_FILTER_PARAMS& filter, unsigned sampleRate);

    // ---- Sound thread.

    quv::audio::Voice* voice() const { return _voice; }
    // The voice graph the mixer's voice belongs to.
    const std::shared_ptr<quv::audio::AudioEngine>& engine() const { return _engine; }
    // The top-most ancestor (the device mixer), or this mixer.
    QuvSoundMixer* topMost();
    // Enters a voice, routes it here, sets its ratio and starts it unless paused.
    void addVoice(XAudio2VoiceInstance* voice);
    // Takes a voice out of the voice set.
    void removeVoice(XAudio2VoiceInstance* voice);
    void applyVolume(std::uint32_t operationSet);
    void applyPitch();
    void applyPaused();
    void applyChannelVolumes();
    void applyFilter(const quv::audio::FilterParameters& parameters);
    // Ends the loops of every voice here and below, in one operation set.
    void exitLoops();
    // Stops and flushes every voice here and below, in one operation set, and
    // empties the voice sets.
    void stopVoices();
    // Stops the voices, routes the voice nowhere and leaves the parent.
    void detach();

private:
    using VoiceSet = std::set<osg::ref_ptr<XAudio2VoiceInstance>>;

    // Calls f on this mixer and then on each descendant, parents first, each
    // under its own lock with its ancestors' locks still held.
    template <class F>
    void forSubtree(F&& f);
    // Calls f with a new operation set, then commits the set.
    template <class F>
    void inOneOperationSet(F&& f);
    void collectIds(std::vector<int>& ids);
    bool pausedBySelf() const { return _paused.load() || !_activeFlag.load(); }
    bool post(unsigned message, std::uintptr_t wParam);

    std::shared_ptr<quv::audio::AudioEngine> _engine;
    quv::audio::Voice* _voice;
    unsigned _inputSampleRate = 0;
    unsigned _channelMask = 0;
    std::vector<unsigned> _channelList;

    std::atomic<bool> _paused{false};
    std::atomic<bool> _activeFlag{true};
    std::atomic<float> _volume{1.0f};
    std::atomic<float> _pitch{1.0f};
    std::unique_ptr<std::atomic<float>[]> _channelVolumes;
    QUV_AUDIO_FILTER_PARAMS _filter;

    // Sound thread.
    bool _effectivePaused = false;
    float _effectivePitch = 1.0f;

    mutable std::mutex _lock;
    VoiceSet _voices;
    std::list<osg::ref_ptr<QuvSoundMixer>> _children;
    QuvSoundMixer* _parent = nullptr;
};
