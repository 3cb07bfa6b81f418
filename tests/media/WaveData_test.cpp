// The wave reader: which files it takes, what it makes of their chunks, and
// the damaged files it refuses or cuts without reading or sizing past the end.

#include "media/WaveData.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using quvtest::chunk;
using quvtest::riffWave;
using quvtest::text;

const std::string kFormat = text(quvtest::formatBlock(1, 8000, 16));
const std::string kData = std::string("\x01\x02\x03\x04\x05\x06", 6);

std::string withSize(std::string file, std::uint32_t riffSize)
{
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>(riffSize >> (8 * i));
    return file;
}

// A chunk header that declares a size but brings no bytes.
std::string header(const std::string& id, std::uint32_t size)
{
    std::string out = id;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(size >> (8 * i));
    return out;
}

struct WaveCase
{
    const char* name;
    std::string file;
    bool read;
    std::string format;
    std::string samples;
    bool truncated;
};

TEST(WaveData, ReadsChunksWhereverTheyAreAndRefusesDamage)
{
    const std::string padded = kFormat + std::string(2, '\0');
    const std::string fmt20 = kFormat + std::string("\x02\x00\x07\x08", 4);
    const std::string riffOf16 = withSize(riffWave(chunk("fmt ", kFormat) + chunk("data", kData)), 16);
    // The RIFF sizes declare the chunks in full; the files end early.
    const std::string cutData = withSize(riffWave(chunk("fmt ", kFormat)) + header("data", 100) + kData, 4 + 24 + 108);
    const std::string hugeList =
        riffWave(header("LIST", 0xFFFFFFF8u) + std::string(8, 'x') + chunk("fmt ", kFormat) + chunk("data", kData));
    const std::string cutFormat = withSize(riffWave("") + header("fmt ", 40) + kFormat, 4 + 48);
    const WaveCase cases[] = {
        {"16-byte fmt gives 18 with cbSize 0", riffWave(chunk("fmt ", kFormat) + chunk("data", kData)), true, padded,
         kData, false},
        {"20-byte fmt kept as stored", riffWave(chunk("fmt ", fmt20) + chunk("data", kData)), true, fmt20, kData,
         false},
        {"odd chunk and its pad byte",
         riffWave(chunk("junk", "abc") + chunk("fmt ", kFormat) + chunk("data", kData)), true, padded, kData, false},
        {"LIST skipped", riffWave(chunk("fmt ", kFormat) + chunk("LIST", "INFOabcd") + chunk("data", kData)), true,
         padded, kData, false},
        {"data before fmt", riffWave(chunk("data", kData) + chunk("fmt ", kFormat)), true, padded, kData, false},
        {"a last chunk starting at the RIFF size is not seen",
         riffWave(chunk("fmt ", kFormat) + chunk("data", "")), false, "", "", false},
        {"RIFF size 16 refused", riffOf16, false, "", "", false},
        {"not RIFF", "RIFX" + riffWave(chunk("fmt ", kFormat) + chunk("data", kData)).substr(4), false, "", "",
         false},
        {"not WAVE", chunk("RIFF", "AVI " + chunk("fmt ", kFormat) + chunk("data", kData)), false, "", "", false},
        {"no fmt", riffWave(chunk("data", kData)), false, "", "", false},
        {"no data", riffWave(chunk("fmt ", kFormat)), false, "", "", false},
        {"empty file", "", false, "", "", false},
        {"data cut to the bytes present", cutData, true, padded, kData, true},
        {"chunk size 0xFFFFFFF8 ends the walk", hugeList, false, "", "", false},
        {"incomplete fmt refused", cutFormat, false, "", "", false},
        {"fmt of 0xE8FFFFFF bytes refused", withSize(riffWave("") + header("fmt ", 0xE8FFFFFFu) + kFormat, 4 + 24),
         false, "", "", false},
    };
    for (const WaveCase& c : cases)
    {
        quvtest::NotifyCapture log;
        std::istringstream in(c.file);
        osg::ref_ptr<quv::WaveData> wave = quv::readWaveStream(in, c.file.size(), "sound.wav");
        ASSERT_EQ(c.read, wave.valid()) << c.name;
        EXPECT_EQ(c.truncated, log.hasLine("** WARNING: Sound file is truncated: sound.wav")) << c.name;
        if (!wave)
            continue;
        EXPECT_EQ(c.format, std::string(wave->format.begin(), wave->format.end())) << c.name;
        EXPECT_EQ(c.samples, std::string(wave->samples.begin(), wave->samples.end())) << c.name;
    }
}

TEST(WaveData, ReadsFilesFromDisk)
{
    quvtest::TempDir folder;
    quvtest::writeToneFile(folder.file("tone.wav"), 440.0, 0.5, 8000, 0.25);
    osg::ref_ptr<quv::WaveData> wave = quv::readWaveFile(folder.file("tone.wav"));
    ASSERT_TRUE(wave.valid());
    EXPECT_EQ(2000u * 2, wave->samples.size());
    EXPECT_FALSE(quv::readWaveFile(folder.file("missing.wav")).valid());
    EXPECT_FALSE(quv::readWaveFile(folder.path()).valid()) << "a folder";
}

} // namespace
