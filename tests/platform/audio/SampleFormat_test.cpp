// Which format blocks a source voice accepts, and how each encoding decodes.

#include "platform/audio/SampleFormat.h"
#include "tests/support/AudioSignals.h"

#include <gtest/gtest.h>

namespace {

using namespace quv::audio;

// An extensible block (tag 0xFFFE, 40 bytes) with the sub-format code.
std::vector<std::uint8_t> extensible(unsigned channels, unsigned rate, unsigned bits, std::uint32_t code)
{
    auto block = quvtest::formatBlock(channels, rate, bits, 0xFFFE);
    const std::uint8_t tail[] = {22, 0, static_cast<std::uint8_t>(bits), 0, 3, 0, 0, 0,
                                 static_cast<std::uint8_t>(code), 0, 0, 0,
                                 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    block.insert(block.end(), std::begin(tail), std::end(tail));
    return block;
}

struct FormatCase
{
    const char* name;
    std::vector<std::uint8_t> block;
    bool accepted;
    SampleEncoding encoding;
};

TEST(SampleFormat, AcceptsWhatTheGraphPlaysAndRefusesTheRest)
{
    auto misaligned = quvtest::formatBlock(2, 44100, 16);
    misaligned[12] = 2;
    auto unknownSubFormat = extensible(2, 48000, 16, 1);
    unknownSubFormat.back() = 0;
    const FormatCase cases[] = {
        {"8-bit", quvtest::formatBlock(1, 44100, 8), true, SampleEncoding::UInt8},
        {"16-bit", quvtest::formatBlock(2, 44100, 16), true, SampleEncoding::Int16},
        {"24-bit", quvtest::formatBlock(2, 96000, 24), true, SampleEncoding::Int24},
        {"32-bit", quvtest::formatBlock(1, 48000, 32), true, SampleEncoding::Int32},
        {"float", quvtest::formatBlock(2, 48000, 32, 3), true, SampleEncoding::Float32},
        {"extensible 24-bit", extensible(2, 48000, 24, 1), true, SampleEncoding::Int24},
        {"extensible float", extensible(8, 48000, 32, 3), true, SampleEncoding::Float32},
        {"lowest rate", quvtest::formatBlock(1, 1000, 16), true, SampleEncoding::Int16},
        {"highest rate", quvtest::formatBlock(1, 200000, 16), true, SampleEncoding::Int16},
        {"12-bit", quvtest::formatBlock(1, 44100, 12), false, {}},
        {"16-bit float", quvtest::formatBlock(1, 44100, 16, 3), false, {}},
        {"ADPCM tag", quvtest::formatBlock(1, 44100, 4, 2), false, {}},
        {"no channels", quvtest::formatBlock(0, 44100, 16), false, {}},
        {"nine channels", quvtest::formatBlock(9, 44100, 16), false, {}},
        {"rate too low", quvtest::formatBlock(1, 999, 16), false, {}},
        {"rate too high", quvtest::formatBlock(1, 200001, 16), false, {}},
        {"frame size wrong", misaligned, false, {}},
        {"unknown sub-format", unknownSubFormat, false, {}},
        {"extensible cut short", quvtest::formatBlock(2, 48000, 16, 0xFFFE), false, {}},
        {"block cut short", std::vector<std::uint8_t>(15, 1), false, {}},
    };
    for (const FormatCase& c : cases)
    {
        SampleFormat format;
        EXPECT_EQ(c.accepted, parseWaveFormat(c.block.data(), c.block.size(), format)) << c.name;
        if (c.accepted)
        {
            EXPECT_EQ(c.encoding, format.encoding) << c.name;
        }
    }
}

TEST(SampleFormat, DecodesEachEncodingToMinusOneToOne)
{
    const std::uint8_t u8[] = {0, 128, 255};
    EXPECT_EQ(-1.0f, decodeSample(u8, SampleEncoding::UInt8));
    EXPECT_EQ(0.0f, decodeSample(u8 + 1, SampleEncoding::UInt8));
    EXPECT_EQ(127.0f / 128.0f, decodeSample(u8 + 2, SampleEncoding::UInt8));
    const std::uint8_t s16[] = {0x00, 0x80, 0x00, 0x40};
    EXPECT_EQ(-1.0f, decodeSample(s16, SampleEncoding::Int16));
    EXPECT_EQ(0.5f, decodeSample(s16 + 2, SampleEncoding::Int16));
    const std::uint8_t s24[] = {0x00, 0x00, 0x80, 0x00, 0x00, 0xC0};
    EXPECT_EQ(-1.0f, decodeSample(s24, SampleEncoding::Int24));
    EXPECT_EQ(-0.5f, decodeSample(s24 + 3, SampleEncoding::Int24));
    const std::uint8_t s32[] = {0x00, 0x00, 0x00, 0x40};
    EXPECT_EQ(0.5f, decodeSample(s32, SampleEncoding::Int32));
    const std::uint8_t f32[] = {0x00, 0x00, 0x40, 0xBF}; // -0.75
    EXPECT_EQ(-0.75f, decodeSample(f32, SampleEncoding::Float32));
}

} // namespace
