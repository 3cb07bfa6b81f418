// The null device: real-time pacing, and the wave file it writes (samples
// clamped to 16 bits, header sizes current after each second and at close).

#include "platform/audio/NullOutput.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using namespace quv::audio;

constexpr unsigned kNullRate = 8000;
constexpr unsigned kNullPeriod = kNullRate / 100;

TEST(NullOutput, TakesPeriodsAtRealTime)
{
    NullOutput output(2, kNullRate);
    std::vector<float> period(kNullPeriod * 2, 0.0f);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 21; ++i)
        output.write(period.data(), kNullPeriod);
    // Twenty periods are due before the twenty-first is taken.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(199));
}

TEST(NullOutput, WritesClampedSamplesWithCurrentSizes)
{
    quvtest::TempDir folder;
    const std::string path = folder.file("out.wav");
    unsigned channels = 0;
    unsigned rate = 0;
    {
        NullOutput output(2, kNullRate);
        ASSERT_EQ(0, output.openWavFile(path));
        const float first[] = {2.0f, -2.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()};
        std::vector<float> period(kNullPeriod * 2, 0.25f);
        std::copy(std::begin(first), std::end(first), period.begin());
        for (unsigned i = 0; i < 100; ++i) // one second: the header is rewritten
            output.write(period.data(), kNullPeriod);
        const auto early = quvtest::readPcm16File(path, channels, rate);
        EXPECT_EQ(kNullRate * 2u, early.size());
        EXPECT_EQ(2u, channels);
        EXPECT_EQ(kNullRate, rate);
        EXPECT_EQ((std::vector<float>{32767 / 32768.0f, -32767 / 32768.0f, 16384 / 32768.0f, 0.0f}),
                  std::vector<float>(early.begin(), early.begin() + 4));
        output.write(period.data(), kNullPeriod);
    }
    EXPECT_EQ((kNullRate + kNullPeriod) * 2u, quvtest::readPcm16File(path, channels, rate).size()) << "sizes at close";
    EXPECT_NE(0, NullOutput(2, kNullRate).openWavFile(folder.file("missing/out.wav")));
}

} // namespace
