// The mixing pass of one mastering voice: the due changes are applied, the
// voices whose first send leads to the mastering voice are found (deepest
// first, so every voice is complete before it is sent on), each source voice
// renders its buffer, resampled linearly to its destination's rate, each
// voice applies its filter and levels and adds itself into its destinations,
// and the mastering voice's input becomes the period handed to the device.

#include "platform/audio/AudioEngine.h"

#include "platform/audio/ChannelMatrix.h"

#include <algorithm>
#include <cmath>

namespace quv {
namespace audio {

void AudioEngine::findOrder(MasteringVoice& master)
{
    struct Entry
    {
        std::size_t depth;
        Voice* voice;
    };
    std::vector<Entry> entries;
    for (Voice* voice : _voices)
    {
        if (voice->_kind == Voice::Kind::Mastering)
            continue;
        // Follow the first sends; a chain longer than the voice count is a loop.
        std::size_t depth = 0;
        Voice* at = voice;
        while (at && at->_kind != Voice::Kind::Mastering && depth <= _voices.size())
        {
            at = at->_sends.empty() ? nullptr : at->_sends.front();
            ++depth;
        }
        if (at == &master)
            entries.push_back({depth, voice});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    master._order.clear();
    for (const Entry& entry : entries)
        master._order.push_back(entry.voice);
    master._orderVersion = _graphVersion;
}

void AudioEngine::renderPass(MasteringVoice& master, std::vector<float>& out, std::vector<EndNotice>& ends)
{
    applyDueChanges(ends);
    if (master._orderVersion != _graphVersion)
        findOrder(master);
    const unsigned frames = master._details.inputSampleRate / 100;
    const std::uint64_t stamp = ++_passSerial;

    master._passStamp = stamp;
    master._mix.assign(static_cast<std::size_t>(frames) * master._details.inputChannels, 0.0f);
    for (Voice* voice : master._order)
    {
        voice->_passStamp = stamp;
        if (voice->_kind == Voice::Kind::Submix)
            voice->_mix.assign(static_cast<std::size_t>(frames) * voice->_details.inputChannels, 0.0f);
    }
    for (Voice* voice : master._order)
    {
        if (voice->_kind == Voice::Kind::Source)
        {
            auto& source = static_cast<SourceVoice&>(*voice);
            if (!source._running || source._buffers.empty())
                continue;
            renderSource(source, frames, ends);
        }
        else if (voice->_details.creationFlags & kVoiceUseFilter)
        {
            voice->_filter.process(voice->_mix.data(), frames, voice->_details.inputChannels);
        }
        applyGains(*voice, frames);
        sendOutput(*voice, frames, stamp);
    }
    applyGains(master, frames);
    out = master._mix;
    ++master._passCount;
}

void AudioEngine::endBuffer(SourceVoice& voice, std::vector<EndNotice>& ends)
{
    ends.push_back({&voice, voice._buffers.front().buffer.context});
    voice._buffers.pop_front();
    --voice._buffersHeld;
}

void AudioEngine::renderSource(SourceVoice& voice, unsigned frames, std::vector<EndNotice>& ends)
{
    const SampleFormat& format = voice._format;
    const unsigned channels = format.channels;
    const unsigned bytesPerSample = format.blockAlign / channels;
    const unsigned destinationRate = voice._sends.front()->_details.inputSampleRate;
    const double step = static_cast<double>(voice._ratio) * format.sampleRate / destinationRate;
    voice._mix.assign(static_cast<std::size_t>(frames) * channels, 0.0f);

    double& position = voice._position;
    for (unsigned f = 0; f < frames; ++f)
    {
        // Ends of passes the position has crossed; a large step may cross several.
        while (!voice._buffers.empty() && position >= voice._buffers.front().frames)
        {
            SourceVoice::QueuedBuffer& buffer = voice._buffers.front();
            if (buffer.frames == 0)
            {
                endBuffer(voice, ends);
                continue;
            }
            const double crossed = std::floor(position / buffer.frames);
            if (buffer.passesLeft == 0)
                position -= crossed * buffer.frames;
            else if (buffer.passesLeft > crossed)
            {
                buffer.passesLeft -= static_cast<std::uint32_t>(crossed);
                position -= crossed * buffer.frames;
            }
            else
            {
                position -= static_cast<double>(buffer.passesLeft) * buffer.frames;
                endBuffer(voice, ends);
            }
        }
        if (voice._buffers.empty())
        {
            position = 0.0;
            break;
        }
        const SourceVoice::QueuedBuffer& buffer = voice._buffers.front();
        const std::uint32_t index = static_cast<std::uint32_t>(position);
        const float fraction = static_cast<float>(position - index);
        // Between the last frame and the next pass's first; silence after the last pass.
        const bool wraps = index + 1 >= buffer.frames;
        const bool repeats = buffer.passesLeft != 1;
        const std::uint8_t* here = buffer.buffer.audioData + static_cast<std::size_t>(index) * format.blockAlign;
        const std::uint8_t* next = wraps ? (repeats ? buffer.buffer.audioData : nullptr) : here + format.blockAlign;
        float* out = &voice._mix[static_cast<std::size_t>(f) * channels];
        for (unsigned c = 0; c < channels; ++c)
        {
            const float a = decodeSample(here + c * bytesPerSample, format.encoding);
            float b = 0.0f;
            if (fraction != 0.0f && next)
                b = decodeSample(next + c * bytesPerSample, format.encoding);
            out[c] = fraction == 0.0f ? a : a + fraction * (b - a);
        }
        position += step;
    }
}

void AudioEngine::applyGains(Voice& voice, unsigned frames)
{
    const unsigned channels = voice._details.inputChannels;
    bool unity = voice._volume == 1.0f;
    for (float v : voice._channelVolumes)
        unity = unity && v == 1.0f;
    if (unity)
        return;
    float gains[kMaxChannels];
    for (unsigned c = 0; c < channels; ++c)
        gains[c] = voice._volume * (c < voice._channelVolumes.size() ? voice._channelVolumes[c] : 1.0f);
    float* sample = voice._mix.data();
    for (unsigned f = 0; f < frames; ++f)
        for (unsigned c = 0; c < channels; ++c)
            *sample++ *= gains[c];
}

void AudioEngine::sendOutput(Voice& voice, unsigned frames, std::uint64_t stamp)
{
    for (Voice* destination : voice._sends)
        if (destination->_passStamp == stamp)
            mixInto(voice._mix.data(), voice._details.inputChannels, destination->_mix.data(),
                    destination->_details.inputChannels, frames);
}

} // namespace audio
} // namespace quv
