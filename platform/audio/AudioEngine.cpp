#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace quv {
namespace audio {

namespace {

constexpr float kMaxFrequencyRatio = 1024.0f;
// Buffers a voice holds at once (queued and playing), as streaming sources need.
constexpr unsigned kMaxBuffersHeld = 64;
constexpr unsigned kFallbackChannels = 2;
constexpr unsigned kFallbackSampleRate = 48000;

bool validVolume(float volume) { return std::isfinite(volume) && std::fabs(volume) <= kMaxVolume; }

bool validFormat(unsigned channels, unsigned sampleRate)
{
    return channels >= kMinChannels && channels <= kMaxChannels && sampleRate >= kMinSampleRate &&
           sampleRate <= kMaxSampleRate;
}

} // namespace

// ---- Voices -------------------------------------------------------------------

Voice::Voice(AudioEngine& engine, Kind kind, const VoiceDetails& details)
    : _engine(engine), _kind(kind), _details(details), _channelVolumes(details.inputChannels, 1.0f)
{
}

Result Voice::setOutputVoices(const std::vector<Voice*>& destinations)
{
    return _engine.setSends(*this, destinations);
}

Result Voice::setVolume(float volume, std::uint32_t operationSet)
{
    if (!validVolume(volume))
        return kInvalidArgument;
    AudioEngine::Change change(AudioEngine::Operation::Volume, this, operationSet);
    change.value = volume;
    _engine.queue(std::move(change));
    return kOk;
}

Result Voice::setChannelVolumes(unsigned count, const float* volumes, std::uint32_t operationSet)
{
    if (count != _details.inputChannels || !volumes || !std::all_of(volumes, volumes + count, validVolume))
        return kInvalidArgument;
    AudioEngine::Change change(AudioEngine::Operation::ChannelVolumes, this, operationSet);
    change.values.assign(volumes, volumes + count);
    _engine.queue(std::move(change));
    return kOk;
}

Result Voice::setFilterParameters(const FilterParameters& parameters, std::uint32_t operationSet)
{
    if (!(_details.creationFlags & kVoiceUseFilter))
        return kInvalidCall;
    if (!(parameters.frequency >= 0.0f && parameters.frequency <= 1.0f) ||
        !(parameters.oneOverQ > 0.0f && parameters.oneOverQ <= 1.5f))
        return kInvalidArgument;
    AudioEngine::Change change(AudioEngine::Operation::Filter, this, operationSet);
    change.filter = parameters;
    _engine.queue(std::move(change));
    return kOk;
}

void Voice::destroyVoice() { _engine.destroy(*this); }

SourceVoice::SourceVoice(AudioEngine& engine, const VoiceDetails& details, const SampleFormat& format,
                         float maxFrequencyRatio, VoiceCallback* callback)
    : Voice(engine, Kind::Source, details), _format(format), _maxFrequencyRatio(maxFrequencyRatio),
      _callback(callback)
{
}

Result SourceVoice::start(std::uint32_t, std::uint32_t operationSet)
{
    _engine.queue(AudioEngine::Change(AudioEngine::Operation::Start, this, operationSet));
    return kOk;
}

Result SourceVoice::stop(std::uint32_t, std::uint32_t operationSet)
{
    _engine.queue(AudioEngine::Change(AudioEngine::Operation::Stop, this, operationSet));
    return kOk;
}

Result SourceVoice::submitSourceBuffer(const AudioBuffer& buffer)
{
    if (buffer.loopCount > kLoopInfinite || (buffer.audioBytes > 0 && !buffer.audioData))
        return kInvalidArgument;
    std::lock_guard<std::mutex> lock(_engine._mutex);
    if (_buffersHeld >= kMaxBuffersHeld)
        return kInvalidCall;
    ++_buffersHeld;
    AudioEngine::Change change(AudioEngine::Operation::Submit, this, kCommitNow);
    change.buffer = buffer;
    _engine._due.push_back(std::move(change));
    return kOk;
}

Result SourceVoice::flushSourceBuffers()
{
    _engine.queue(AudioEngine::Change(AudioEngine::Operation::Flush, this, kCommitNow));
    return kOk;
}

Result SourceVoice::exitLoop(std::uint32_t operationSet)
{
    _engine.queue(AudioEngine::Change(AudioEngine::Operation::ExitLoop, this, operationSet));
    return kOk;
}

Result SourceVoice::setFrequencyRatio(float ratio, std::uint32_t operationSet)
{
    if (!(ratio >= kMinFrequencyRatio && ratio <= _maxFrequencyRatio))
        return kInvalidArgument;
    AudioEngine::Change change(AudioEngine::Operation::FrequencyRatio, this, operationSet);
    change.value = ratio;
    _engine.queue(std::move(change));
    return kOk;
}

bool SourceVoice::getPlayPosition(std::uint64_t& context, double& frame) const
{
    std::lock_guard<std::mutex> lock(_engine._mutex);
    if (_buffers.empty())
        return false;
    context = _buffers.front().buffer.context;
    frame = _position;
    return true;
}

MasteringVoice::MasteringVoice(AudioEngine& engine, const VoiceDetails& details, const OutputDevice& device,
                               std::unique_ptr<AudioOutput> output)
    : Voice(engine, Kind::Mastering, details), _device(device), _output(std::move(output))
{
}

MasteringVoice::~MasteringVoice() = default;

// ---- Engine -------------------------------------------------------------------

AudioEngine::AudioEngine(std::vector<OutputDevice> devices) : _devices(std::move(devices)) {}

AudioEngine::~AudioEngine()
{
    std::vector<MasteringVoice*> masters;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (Voice* voice : _voices)
            if (voice->_kind == Voice::Kind::Mastering)
            {
                auto* master = static_cast<MasteringVoice*>(voice);
                master->_stopping = true;
                masters.push_back(master);
            }
    }
    for (MasteringVoice* master : masters)
        if (master->_thread.joinable())
            master->_thread.join();
    for (Voice* voice : _voices)
        delete voice;
}

std::shared_ptr<AudioEngine> AudioEngine::create(const OutputSettings& settings)
{
    if (settings.mode == OutputMode::Off)
        return nullptr;
    return std::make_shared<AudioEngine>(engineDeviceOrder(listOutputDevices(settings)));
}

unsigned AudioEngine::getDeviceCount() const { return static_cast<unsigned>(_devices.size()); }

Result AudioEngine::getDeviceDetails(unsigned index, DeviceDetails& out) const
{
    if (index >= _devices.size())
        return kInvalidArgument;
    out = _devices[index].details;
    return kOk;
}

Result AudioEngine::createSourceVoice(SourceVoice*& voice, const std::uint8_t* format, std::size_t formatSize,
                                      std::uint32_t flags, float maxFrequencyRatio, VoiceCallback* callback)
{
    voice = nullptr;
    SampleFormat parsed;
    if (!parseWaveFormat(format, formatSize, parsed))
        return kInvalidArgument;
    if (!(maxFrequencyRatio >= kMinFrequencyRatio && maxFrequencyRatio <= kMaxFrequencyRatio))
        return kInvalidArgument;
    VoiceDetails details{flags, parsed.channels, parsed.sampleRate};
    auto* made = new SourceVoice(*this, details, parsed, maxFrequencyRatio, callback);
    std::lock_guard<std::mutex> lock(_mutex);
    auto firstMaster = std::find_if(_voices.begin(), _voices.end(),
                                    [](const Voice* v) { return v->_kind == Voice::Kind::Mastering; });
    if (firstMaster != _voices.end())
        made->_sends.push_back(*firstMaster);
    enter(*made);
    voice = made;
    return kOk;
}

Result AudioEngine::createSubmixVoice(SubmixVoice*& voice, unsigned channels, unsigned sampleRate,
                                      std::uint32_t flags, unsigned)
{
    voice = nullptr;
    if (!validFormat(channels, sampleRate))
        return kInvalidArgument;
    auto* made = new SubmixVoice(*this, Voice::Kind::Submix, VoiceDetails{flags, channels, sampleRate});
    std::lock_guard<std::mutex> lock(_mutex);
    enter(*made);
    voice = made;
    return kOk;
}

Result AudioEngine::createMasteringVoice(MasteringVoice*& voice, unsigned channels, unsigned sampleRate,
                                         std::uint32_t flags, unsigned deviceIndex)
{
    voice = nullptr;
    if (deviceIndex >= _devices.size())
        return kInvalidArgument;
    const OutputDevice& device = _devices[deviceIndex];
    if (channels == 0)
        channels = device.details.channels ? device.details.channels : kFallbackChannels;
    if (sampleRate == 0)
        sampleRate = device.details.sampleRate ? device.details.sampleRate : kFallbackSampleRate;
    if (!validFormat(channels, sampleRate))
        return kInvalidArgument;
    Result error = kOk;
    std::unique_ptr<AudioOutput> output = openOutput(device, channels, sampleRate, error);
    if (failed(error))
        return error;
    auto* made = new MasteringVoice(*this, VoiceDetails{flags, channels, sampleRate}, device, std::move(output));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        enter(*made);
    }
    if (made->_output)
        made->_thread = std::thread([this, made] { runMixingThread(*made); });
    voice = made;
    return kOk;
}

Result AudioEngine::commitChanges(std::uint32_t operationSet)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto committed = [operationSet](const Change& c) {
        return operationSet == kCommitNow || c.operationSet == operationSet;
    };
    for (Change& change : _waiting)
        if (committed(change))
            _due.push_back(std::move(change));
    _waiting.erase(std::remove_if(_waiting.begin(), _waiting.end(), committed), _waiting.end());
    return kOk;
}

bool AudioEngine::renderManualPeriod(MasteringVoice& voice, std::vector<float>& out)
{
    if (voice._device.kind != OutputKind::Manual)
        return false;
    std::vector<EndNotice> ends;
    std::lock_guard<std::mutex> notices(_noticeMutex);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        renderPass(voice, out, ends);
    }
    reportEnds(ends);
    return true;
}

void AudioEngine::enter(Voice& voice)
{
    _voices.push_back(&voice);
    _live.insert(&voice);
    ++_graphVersion;
}

void AudioEngine::queue(Change change)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (change.operationSet == kCommitNow)
        _due.push_back(std::move(change));
    else
        _waiting.push_back(std::move(change));
}

Result AudioEngine::setSends(Voice& voice, const std::vector<Voice*>& destinations)
{
    if (voice._kind == Voice::Kind::Mastering)
        return kInvalidCall;
    std::lock_guard<std::mutex> lock(_mutex);
    for (const Voice* destination : destinations)
    {
        if (!destination || destination == &voice || !_live.count(destination) ||
            destination->_kind == Voice::Kind::Source)
            return kInvalidArgument;
        const unsigned rate = destination->_details.inputSampleRate;
        if (rate != destinations.front()->_details.inputSampleRate)
            return kInvalidArgument;
        if (voice._kind == Voice::Kind::Submix && rate != voice._details.inputSampleRate)
            return kInvalidArgument;
    }
    Change change(Operation::Sends, &voice, kCommitNow);
    change.sends = destinations;
    _due.push_back(std::move(change));
    return kOk;
}

void AudioEngine::destroy(Voice& voice)
{
    MasteringVoice* master = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_live.erase(&voice))
            return;
        _voices.erase(std::find(_voices.begin(), _voices.end(), &voice));
        voice._destroyed.store(true, std::memory_order_release);
        for (Voice* other : _voices)
            other->_sends.erase(std::remove(other->_sends.begin(), other->_sends.end(), &voice),
                                other->_sends.end());
        auto forgotten = [&voice](const Change& c) { return c.voice == &voice; };
        for (std::vector<Change>* changes : {&_waiting, &_due})
        {
            changes->erase(std::remove_if(changes->begin(), changes->end(), forgotten), changes->end());
            for (Change& change : *changes)
                change.sends.erase(std::remove(change.sends.begin(), change.sends.end(), &voice),
                                   change.sends.end());
        }
        ++_graphVersion;
        if (voice._kind == Voice::Kind::Mastering)
        {
            master = static_cast<MasteringVoice*>(&voice);
            master->_stopping = true;
        }
    }
    if (master && master->_thread.joinable())
        master->_thread.join();
    // A pass that saw the voice before it left tells its notices before this returns.
    { std::lock_guard<std::mutex> notices(_noticeMutex); }
    delete &voice;
}

void AudioEngine::runMixingThread(MasteringVoice& master)
{
    std::vector<float> out;
    std::vector<EndNotice> ends;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> notices(_noticeMutex);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                if (master._stopping)
                    return;
                renderPass(master, out, ends);
            }
            reportEnds(ends);
        }
        ends.clear();
        master._output->write(out.data(), static_cast<unsigned>(out.size() / master._details.inputChannels));
    }
}

void AudioEngine::reportEnds(const std::vector<EndNotice>& ends)
{
    for (const EndNotice& end : ends)
        if (end.voice->_callback && !end.voice->_destroyed.load(std::memory_order_acquire))
            end.voice->_callback->onBufferEnd(end.context);
}

void AudioEngine::applyDueChanges(std::vector<EndNotice>& ends)
{
    // Taken out first: a change never queues another, but the list must not
    // move under the loop.
    std::vector<Change> due;
    due.swap(_due);
    for (const Change& change : due)
        apply(change, ends);
}

bool AudioEngine::wouldLoop(const Voice& voice, const std::vector<Voice*>& sends) const
{
    std::vector<const Voice*> open(sends.begin(), sends.end());
    std::unordered_set<const Voice*> seen;
    while (!open.empty())
    {
        const Voice* next = open.back();
        open.pop_back();
        if (next == &voice)
            return true;
        if (!seen.insert(next).second)
            continue;
        open.insert(open.end(), next->_sends.begin(), next->_sends.end());
    }
    return false;
}

void AudioEngine::apply(const Change& change, std::vector<EndNotice>& ends)
{
    Voice& voice = *change.voice;
    auto* source = voice._kind == Voice::Kind::Source ? static_cast<SourceVoice*>(&voice) : nullptr;
    switch (change.operation)
    {
    case Operation::Start: source->_running = true; break;
    case Operation::Stop: source->_running = false; break;
    case Operation::Submit:
    {
        SourceVoice::QueuedBuffer queued;
        queued.buffer = change.buffer;
        queued.frames = change.buffer.audioBytes / source->_format.blockAlign;
        queued.passesLeft = change.buffer.loopCount == kLoopInfinite ? 0 : change.buffer.loopCount + 1;
        if (source->_buffers.empty())
            source->_position = 0.0;
        source->_buffers.push_back(queued);
        break;
    }
    case Operation::Flush:
    {
        const std::size_t kept = source->_running && !source->_buffers.empty() ? 1 : 0;
        for (std::size_t i = kept; i < source->_buffers.size(); ++i)
        {
            ends.push_back({source, source->_buffers[i].buffer.context});
            --source->_buffersHeld;
        }
        source->_buffers.resize(kept);
        if (source->_buffers.empty())
            source->_position = 0.0;
        break;
    }
    case Operation::ExitLoop:
        if (!source->_buffers.empty())
            source->_buffers.front().passesLeft = 1;
        break;
    case Operation::FrequencyRatio: source->_ratio = change.value; break;
    case Operation::Volume: voice._volume = change.value; break;
    case Operation::ChannelVolumes: voice._channelVolumes = change.values; break;
    case Operation::Filter: voice._filter.setParameters(change.filter); break;
    case Operation::Sends:
        if (!wouldLoop(voice, change.sends))
        {
            voice._sends = change.sends;
            ++_graphVersion;
        }
        break;
    }
}

} // namespace audio
} // namespace quv
