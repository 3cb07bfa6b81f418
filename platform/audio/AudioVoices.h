#pragma once
// The voices of the voice graph. A source voice plays buffers of samples; a
// submix voice adds what is sent to it and may filter it; a mastering voice
// adds what is sent to it and hands the mix to an output device. Every voice
// but a mastering voice sends its output to one or more voices.
//
// Voices are made by an AudioEngine and live until destroyVoice. Every call
// may come from any thread; a change takes effect at the next mixing pass
// (operation set 0) or, with another operation set, when the engine commits
// that set, together with the set's other changes in one pass. Calls that
// check their arguments answer at once; what they change is applied later, in
// the order the calls were made.
//
// A voice is mixed in the passes of the mastering voice its first send leads
// to; further sends should lead to the same mastering voice.

#include "platform/audio/AudioTypes.h"
#include "platform/audio/OutputDevices.h"
#include "platform/audio/SampleFormat.h"
#include "platform/audio/StateVariableFilter.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace quv {
namespace audio {

class AudioEngine;
class AudioOutput;

class Voice
{
public:
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Creation flags, and the channels and rate the voice takes in.
    VoiceDetails getVoiceDetails() const { return _details; }
    // Replaces the voices this one sends to (none: the voice is silent).
    // kInvalidCall from a mastering voice; kInvalidArgument for a destination
    // that is not a live submix or mastering voice of the engine, is the voice
    // itself, or differs in rate from the others (or, for a submix, from the
    // voice's own rate). A change that would close a loop is dropped when due.
    Result setOutputVoices(const std::vector<Voice*>& destinations);
    // The level of the voice's output; kInvalidArgument when not finite or
    // beyond kMaxVolume.
    Result setVolume(float volume, std::uint32_t operationSet = kCommitNow);
    // One level per output channel; kInvalidArgument for another count or a
    // value that is not finite or beyond kMaxVolume.
    Result setChannelVolumes(unsigned count, const float* volumes, std::uint32_t operationSet = kCommitNow);
    // The filter of a voice made with kVoiceUseFilter (kInvalidCall for
    // others); kInvalidArgument for a coefficient outside 0..1 or a oneOverQ
    // outside 0..1.5 (0 excluded).
    Result setFilterParameters(const FilterParameters& parameters, std::uint32_t operationSet = kCommitNow);
    // Takes the voice out of the graph at once and frees it: sends to it are
    // dropped, its pending changes forgotten, and no end-of-buffer notice for
    // it comes after this returns. Any thread but a callback's.
    void destroyVoice();

protected:
    enum class Kind
    {
        Source,
        Submix,
        Mastering
    };

    Voice(AudioEngine& engine, Kind kind, const VoiceDetails& details);
    virtual ~Voice() = default;

    AudioEngine& _engine;
    const Kind _kind;
    const VoiceDetails _details;

private:
    friend class AudioEngine;

    // The state the mixing passes use, under the engine's lock.
    std::vector<Voice*> _sends;
    float _volume = 1.0f;
    std::vector<float> _channelVolumes;
    StateVariableFilter _filter;
    // A submix's or mastering voice's input, a source voice's output, for one pass.
    std::vector<float> _mix;
    // The pass of the mastering voice the voice was last prepared for.
    std::uint64_t _passStamp = 0;
    // Set when the voice leaves the graph; read before each end-of-buffer notice.
    std::atomic<bool> _destroyed{false};
};

class SourceVoice : public Voice
{
public:
    // Starts or stops playing at the position reached; kOk.
    Result start(std::uint32_t flags = 0, std::uint32_t operationSet = kCommitNow);
    Result stop(std::uint32_t flags = 0, std::uint32_t operationSet = kCommitNow);
    // Queues a buffer behind those held; kInvalidArgument for a loop count
    // above kLoopInfinite or bytes without data; kInvalidCall while the voice
    // holds 64 buffers that have not ended.
    Result submitSourceBuffer(const AudioBuffer& buffer);
    // When due: a stopped voice drops its buffer, a playing one keeps the
    // buffer it plays; each dropped buffer reports its end.
    Result flushSourceBuffers();
    // When due: the buffer playing ends after its current pass.
    Result exitLoop(std::uint32_t operationSet = kCommitNow);
    // The playback speed (1 as recorded, 2 an octave up); kInvalidArgument
    // for NaN or a ratio outside 1/1024 .. the voice's maximum, and the ratio
    // stays as it was.
    Result setFrequencyRatio(float ratio, std::uint32_t operationSet = kCommitNow);
    // The context of the buffer being played and the frame within it that the
    // next period reads first; false while the voice holds no buffer (one
    // submitted since the last period is not held yet).
    bool getPlayPosition(std::uint64_t& context, double& frame) const;

private:
    friend class AudioEngine;

    struct QueuedBuffer
    {
        AudioBuffer buffer;
        std::uint32_t frames = 0;
        // Passes left including the one playing; 0 repeats until ExitLoop.
        std::uint32_t passesLeft = 1;
    };

    SourceVoice(AudioEngine& engine, const VoiceDetails& details, const SampleFormat& format,
                float maxFrequencyRatio, VoiceCallback* callback);

    const SampleFormat _format;
    const float _maxFrequencyRatio;
    VoiceCallback* const _callback;

    bool _running = false;
    float _ratio = 1.0f;
    std::deque<QueuedBuffer> _buffers;
    // The read position in frames of the buffer playing.
    double _position = 0.0;
    // Buffers submitted whose end has not been reported yet.
    unsigned _buffersHeld = 0;
};

class SubmixVoice : public Voice
{
private:
    friend class AudioEngine;
    using Voice::Voice;
};

class MasteringVoice : public Voice
{
private:
    friend class AudioEngine;
    MasteringVoice(AudioEngine& engine, const VoiceDetails& details, const OutputDevice& device,
                   std::unique_ptr<AudioOutput> output);
    ~MasteringVoice() override;

    const OutputDevice _device;
    std::unique_ptr<AudioOutput> _output;
    std::thread _thread;
    // Under the engine's lock: the mixing thread ends at its next pass.
    bool _stopping = false;
    std::uint64_t _passCount = 0;
    // The voices mixed in this voice's passes, deepest first, and the graph
    // version they were found for.
    std::vector<Voice*> _order;
    std::uint64_t _orderVersion = ~std::uint64_t(0);
};

} // namespace audio
} // namespace quv
