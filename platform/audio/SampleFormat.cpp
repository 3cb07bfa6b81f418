#include "platform/audio/SampleFormat.h"

#include "platform/audio/AudioTypes.h"

#include <cstring>

namespace quv {
namespace audio {

namespace {

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The fixed part of a format block, and the extensible block with its sub-format.
constexpr std::size_t kBaseSize = 16;
constexpr std::size_t kExtensibleSize = 40;
// Bytes 4..15 shared by the PCM and float sub-format identifiers.
const std::uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t read32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool encodingFor(std::uint16_t tag, unsigned bits, SampleEncoding& out)
{
    if (tag == kTagFloat)
    {
        out = SampleEncoding::Float32;
        return bits == 32;
    }
    if (tag != kTagPcm)
        return false;
    switch (bits)
    {
    case 8: out = SampleEncoding::UInt8; return true;
    case 16: out = SampleEncoding::Int16; return true;
    case 24: out = SampleEncoding::Int24; return true;
    case 32: out = SampleEncoding::Int32; return true;
    default: return false;
    }
}

} // namespace

bool parseWaveFormat(const std::uint8_t* bytes, std::size_t size, SampleFormat& out)
{
    if (!bytes || size < kBaseSize)
        return false;
    std::uint16_t tag = read16(bytes);
    const unsigned channels = read16(bytes + 2);
    const unsigned rate = read32(bytes + 4);
    const unsigned blockAlign = read16(bytes + 12);
    const unsigned bits = read16(bytes + 14);
    if (tag == kTagExtensible)
    {
        if (size < kExtensibleSize || read16(bytes + 16) < kExtensibleSize - 18)
            return false;
        const std::uint8_t* subFormat = bytes + 24;
        if (std::memcmp(subFormat + 4, kSubFormatTail, sizeof(kSubFormatTail)) != 0)
            return false;
        std::uint32_t code = read32(subFormat);
        if (code != kTagPcm && code != kTagFloat)
            return false;
        tag = static_cast<std::uint16_t>(code);
    }
    SampleEncoding encoding;
    if (!encodingFor(tag, bits, encoding))
        return false;
    if (channels < kMinChannels || channels > kMaxChannels || rate < kMinSampleRate || rate > kMaxSampleRate)
        return false;
    if (blockAlign != channels * bits / 8)
        return false;
    out.encoding = encoding;
    out.channels = channels;
    out.sampleRate = rate;
    out.blockAlign = blockAlign;
    return true;
}

} // namespace audio
} // namespace quv
