// tests/media/mixers.py through the runner: two mixers, one under the other,
// with their volumes and a low pass set by the script's commands, and a file
// of two tones (100 Hz and 6000 Hz) played through them, heard in the null
// device's wave file: the low tone at the product of the volumes, the high
// one cut by the filter.

#include "tests/media/SoundRecording.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

constexpr double kToneLevel = 0.25;

// One second of two tones of kToneLevel each at the devices' rate (no resampling).
std::string twoTones()
{
    std::vector<std::int16_t> low = quvtest::tone16(100.0, kToneLevel, quvtest::kDeviceRate, 1.0);
    const std::vector<std::int16_t> high = quvtest::tone16(6000.0, kToneLevel, quvtest::kDeviceRate, 1.0);
    for (std::size_t i = 0; i < low.size(); ++i)
        low[i] = static_cast<std::int16_t>(low[i] + high[i]);
    return quvtest::riffWave(
        quvtest::chunk("fmt ", quvtest::text(quvtest::formatBlock(1, quvtest::kDeviceRate, 16))) +
        quvtest::chunk("data", quvtest::text(quvtest::bytesOf(low))));
}

TEST(MixersScript, TheSoundIsHeardAtTheMixersVolumesThroughTheirFilter)
{
    ScriptRun run("mixers.py", ScriptRun::testFile("media/mixers.py"));
    run.withoutDisplay().config(quvtest::nullDeviceConfiguration()).file("tones.wav", twoTones()).arguments({"tones.wav"});
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"volumes 0.5 0.800000011920929\n", "filter (1, 2000.0, 1.0)\n"}))
        << result.out;

    const quvtest::Recording heard(1, run.folder());
    ASSERT_FALSE(heard.silent()) << result.err;
    EXPECT_NEAR(1.0, heard.soundingSeconds(), 0.02);
    const double expected = kToneLevel * 0.5 * 0.8;
    for (unsigned c = 0; c < 2; ++c)
    {
        const std::vector<float> played = heard.window(c, 0.05, 0.95);
        EXPECT_NEAR(expected, quvtest::levelAt(played, 100.0, quvtest::kDeviceRate), expected * 0.03) << c;
        EXPECT_LE(quvtest::decibels(quvtest::levelAt(played, 6000.0, quvtest::kDeviceRate) / expected), -12.0) << c;
    }
    EXPECT_TRUE(quvtest::Recording(2, run.folder()).silent()) << "nothing on the second device";
}

} // namespace
