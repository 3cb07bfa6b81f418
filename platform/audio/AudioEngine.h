#pragma once
// AudioEngine: our voice graph and software mixer. It lists the output
// devices, makes source, submix and mastering voices, and mixes: one thread
// per mastering voice renders 10 ms periods in float under the engine's one
// lock, hands them to the device, and then, without the lock, tells source
// voices' callbacks which buffers ended. A mastering voice on a manual device
// has no thread; its periods are rendered by renderManualPeriod (tests).
//
// Changes to voices are queued: those of operation set 0 apply at the next
// pass, those of another set when commitChanges names it, all in one pass.
//
// Voices must be destroyed (or left to the destructor) before the engine.

#include "platform/audio/AudioTypes.h"
#include "platform/audio/AudioVoices.h"
#include "platform/audio/OutputDevices.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace quv {
namespace audio {

class AudioEngine
{
public:
    // An engine over these devices; device 0 is the default one.
    explicit AudioEngine(std::vector<OutputDevice> devices);
    // Ends every mixing thread, then frees the voices left.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // An engine over the devices the settings list, primary first; null when
    // the settings turn output off.
    static std::shared_ptr<AudioEngine> create(const OutputSettings& settings);

    unsigned getDeviceCount() const;
    // kInvalidArgument for an index beyond the list.
    Result getDeviceDetails(unsigned index, DeviceDetails& out) const;

    // A stopped source voice for samples in the format block (a wave file's
    // "fmt " bytes) that first sends to the first mastering voice made.
    // kInvalidArgument for a format the graph cannot play or a maximum
    // frequency ratio outside 1/1024 .. 1024.
    Result createSourceVoice(SourceVoice*& voice, const std::uint8_t* format, std::size_t formatSize,
                             std::uint32_t flags, float maxFrequencyRatio, VoiceCallback* callback);
    // A submix voice, sending to nothing until routed. kInvalidArgument for
    // channels or rate out of range.
    Result createSubmixVoice(SubmixVoice*& voice, unsigned channels, unsigned sampleRate, std::uint32_t flags,
                             unsigned processingStage);
    // A mastering voice on the device (0 channels or rate: the device's, else
    // stereo at 48 kHz), its device opened and its mixing thread running.
    // kInvalidArgument for an index beyond the list or a format out of range;
    // the device's own code when it does not open.
    Result createMasteringVoice(MasteringVoice*& voice, unsigned channels, unsigned sampleRate, std::uint32_t flags,
                                unsigned deviceIndex);
    // Makes every change queued with the set due at the next pass, together
    // (0: every set waiting). kOk.
    Result commitChanges(std::uint32_t operationSet);

    // Renders one period of a mastering voice on a manual device into out
    // (interleaved, channels × rate / 100 samples) and reports the buffers
    // that ended, on the calling thread. False for a voice on another device.
    bool renderManualPeriod(MasteringVoice& voice, std::vector<float>& out);

private:
    friend class Voice;
    friend class SourceVoice;

    enum class Operation
    {
        Start,
        Stop,
        Submit,
        Flush,
        ExitLoop,
        FrequencyRatio,
        Volume,
        ChannelVolumes,
        Filter,
        Sends
    };
    struct Change
    {
        Change(Operation operation_, Voice* voice_, std::uint32_t operationSet_)
            : operation(operation_), voice(voice_), operationSet(operationSet_)
        {
        }

        Operation operation;
        Voice* voice = nullptr;
        std::uint32_t operationSet = kCommitNow;
        float value = 0.0f;
        std::vector<float> values;
        std::vector<Voice*> sends;
        FilterParameters filter;
        AudioBuffer buffer;
    };
    struct EndNotice
    {
        SourceVoice* voice;
        std::uint64_t context;
    };

    // Adds a new voice to the graph; the caller holds the lock.
    void enter(Voice& voice);
    // Queues a change.
    void queue(Change change);
    Result setSends(Voice& voice, const std::vector<Voice*>& destinations);
    void destroy(Voice& voice);
    void apply(const Change& change, std::vector<EndNotice>& ends);
    void applyDueChanges(std::vector<EndNotice>& ends);
    bool wouldLoop(const Voice& voice, const std::vector<Voice*>& sends) const;
    void runMixingThread(MasteringVoice& master);
    void reportEnds(const std::vector<EndNotice>& ends);

    // The mixing pass (AudioMixPass.cpp), under the lock.
    void renderPass(MasteringVoice& master, std::vector<float>& out, std::vector<EndNotice>& ends);
    void findOrder(MasteringVoice& master);
    void renderSource(SourceVoice& voice, unsigned frames, std::vector<EndNotice>& ends);
    void applyGains(Voice& voice, unsigned frames);
    void sendOutput(Voice& voice, unsigned frames, std::uint64_t stamp);
    static void endBuffer(SourceVoice& voice, std::vector<EndNotice>& ends);

    const std::vector<OutputDevice> _devices;
    // Held by a pass from before it takes the engine lock until its notices
    // were told, and passed through by destroy: no notice outlives a voice.
    std::mutex _noticeMutex;
    mutable std::mutex _mutex;
    std::vector<Voice*> _voices;
    std::unordered_set<const Voice*> _live;
    std::vector<Change> _waiting;
    std::vector<Change> _due;
    std::uint64_t _graphVersion = 0;
    std::uint64_t _passSerial = 0;
};

} // namespace audio
} // namespace quv
