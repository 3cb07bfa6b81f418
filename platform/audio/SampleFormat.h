#pragma once
// The sample formats source voices play: integer PCM of 8 (unsigned), 16, 24
// or 32 bits and 32-bit float, also in their extensible form, 1 to 8
// channels, 1,000 to 200,000 frames per second. The format arrives as the
// bytes of a wave file's format block.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quv {
namespace audio {

enum class SampleEncoding
{
    UInt8,
    Int16,
    Int24,
    Int32,
    Float32
};

struct SampleFormat
{
    SampleEncoding encoding = SampleEncoding::Int16;
    unsigned channels = 0;
    unsigned sampleRate = 0;
    // Bytes of one frame (all channels).
    unsigned blockAlign = 0;
};

// Reads a format block laid out as a wave file's "fmt " chunk. False, with
// out untouched, for a block too short for its tag, an unknown tag or
// sub-format, a bit depth the tag does not allow, a frame size that does not
// match, or channels or rate out of range.
bool parseWaveFormat(const std::uint8_t* bytes, std::size_t size, SampleFormat& out);

// One sample as a float in -1..1 (float samples as stored).
inline float decodeSample(const std::uint8_t* p, SampleEncoding encoding)
{
    switch (encoding)
    {
    case SampleEncoding::UInt8: return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    case SampleEncoding::Int16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8))) * (1.0f / 32768.0f);
    case SampleEncoding::Int24:
    {
        std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
        return static_cast<float>(value >> 8) * (1.0f / 8388608.0f);
    }
    case SampleEncoding::Int32:
    {
        std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                                       static_cast<std::uint32_t>(p[1]) << 8 |
                                                       static_cast<std::uint32_t>(p[2]) << 16 |
                                                       static_cast<std::uint32_t>(p[3]) << 24);
        return static_cast<float>(static_cast<double>(value) * (1.0 / 2147483648.0));
    }
    case SampleEncoding::Float32:
    {
        std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                             static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        float value;
        static_assert(sizeof(value) == sizeof(bits), "32-bit float expected");
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    }
    return 0.0f;
}

// A float sample as 16-bit PCM, clamped to -1..1 (NaN as silence).
inline std::int16_t toPcm16(float sample)
{
    if (!(sample > -1.0f))
        sample = sample < 0.0f ? -1.0f : 0.0f;
    if (sample > 1.0f)
        sample = 1.0f;
    return static_cast<std::int16_t>(std::lrint(sample * 32767.0f));
}

} // namespace audio
} // namespace quv
