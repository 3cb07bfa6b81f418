#pragma once
// How a voice's channels reach a destination with another channel count, the
// only routing the graph offers: equal counts go one to one; a mono voice
// reaches every channel at full level; a voice into a mono destination gives
// the average of its channels; otherwise channel i goes to channel i and the
// rest is dropped (or stays silent).

namespace quv {
namespace audio {

// Adds frames of interleaved samples with sourceChannels into the destination
// buffer with destinationChannels, by the rule above.
inline void mixInto(const float* source, unsigned sourceChannels, float* destination, unsigned destinationChannels,
                    unsigned frames)
{
    if (sourceChannels == destinationChannels)
    {
        const unsigned count = frames * sourceChannels;
        for (unsigned i = 0; i < count; ++i)
            destination[i] += source[i];
        return;
    }
    if (sourceChannels == 1)
    {
        for (unsigned f = 0; f < frames; ++f)
            for (unsigned c = 0; c < destinationChannels; ++c)
                destination[f * destinationChannels + c] += source[f];
        return;
    }
    if (destinationChannels == 1)
    {
        const float scale = 1.0f / static_cast<float>(sourceChannels);
        for (unsigned f = 0; f < frames; ++f)
        {
            float sum = 0.0f;
            for (unsigned c = 0; c < sourceChannels; ++c)
                sum += source[f * sourceChannels + c];
            destination[f] += sum * scale;
        }
        return;
    }
    const unsigned shared = sourceChannels < destinationChannels ? sourceChannels : destinationChannels;
    for (unsigned f = 0; f < frames; ++f)
        for (unsigned c = 0; c < shared; ++c)
            destination[f * destinationChannels + c] += source[f * sourceChannels + c];
}

} // namespace audio
} // namespace quv
