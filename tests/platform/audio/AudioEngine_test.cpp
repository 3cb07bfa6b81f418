// The voice graph rendered period by period on a manual device, so every
// sample can be checked: levels, mixing, resampling, operation sets, loops,
// flushes, the submix filter, destruction and the refusals.

#include "platform/audio/AudioEngine.h"
#include "tests/support/AudioSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <mutex>

namespace {

using namespace quv::audio;

constexpr unsigned kRate = 48000;
constexpr unsigned kPeriod = kRate / 100;

class EndLog : public VoiceCallback
{
public:
    void onBufferEnd(std::uint64_t context) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        contexts.push_back(context);
    }
    std::mutex mutex;
    std::vector<std::uint64_t> contexts;
};

class VoiceGraph : public ::testing::Test
{
protected:
    VoiceGraph() : engine({manualDevice(1, 2, kRate)})
    {
        EXPECT_EQ(kOk, engine.createMasteringVoice(master, 0, 0, 0, 0));
    }

    // A started source voice playing the samples (mono, 16-bit, kRate) once
    // or with the loop count.
    SourceVoice* play(const std::vector<std::int16_t>& samples, std::uint32_t loops = 0, std::uint64_t context = 0,
                      unsigned rate = kRate)
    {
        keep.push_back(quvtest::bytesOf(samples));
        auto format = quvtest::formatBlock(1, rate, 16);
        SourceVoice* voice = nullptr;
        EXPECT_EQ(kOk, engine.createSourceVoice(voice, format.data(), format.size(), 0, 1024.0f, &ends));
        AudioBuffer buffer;
        buffer.audioBytes = static_cast<std::uint32_t>(keep.back().size());
        buffer.audioData = keep.back().data();
        buffer.loopCount = loops;
        buffer.context = context;
        EXPECT_EQ(kOk, voice->submitSourceBuffer(buffer));
        EXPECT_EQ(kOk, voice->start());
        return voice;
    }

    // The next periods, interleaved stereo.
    std::vector<float> render(unsigned periods)
    {
        std::vector<float> all;
        std::vector<float> period;
        for (unsigned i = 0; i < periods; ++i)
        {
            EXPECT_TRUE(engine.renderManualPeriod(*master, period));
            all.insert(all.end(), period.begin(), period.end());
        }
        return all;
    }

    std::vector<float> left(unsigned periods) { return quvtest::channelOf(render(periods), 2, 0); }

    static std::vector<std::int16_t> constant(std::int16_t value, std::size_t frames)
    {
        return std::vector<std::int16_t>(frames, value);
    }

    AudioEngine engine;
    MasteringVoice* master = nullptr;
    EndLog ends;
    std::list<std::vector<std::uint8_t>> keep;
};

TEST_F(VoiceGraph, VolumeScalesEverySampleAndSourcesAdd)
{
    const auto a = quvtest::tone16(440.0, 0.4, kRate, 0.05);
    const auto b = quvtest::tone16(1000.0, 0.3, kRate, 0.05);
    play(a)->setVolume(0.5f);
    play(b);
    const auto mixed = render(5);
    for (std::size_t f = 0; f < a.size(); ++f)
    {
        const float expected = 0.5f * (a[f] / 32768.0f) + b[f] / 32768.0f;
        ASSERT_FLOAT_EQ(expected, mixed[2 * f]) << "frame " << f;
        ASSERT_FLOAT_EQ(expected, mixed[2 * f + 1]) << "frame " << f;
    }
}

TEST_F(VoiceGraph, FrequencyRatioTwoDoublesThePeak)
{
    SourceVoice* voice = play(quvtest::tone16(440.0, 0.5, kRate, 1.0), kLoopInfinite);
    EXPECT_EQ(440.0, quvtest::peakFrequency(left(20), kRate, 200.0, 1200.0, 10.0));
    voice->setFrequencyRatio(2.0f);
    render(1);
    EXPECT_EQ(880.0, quvtest::peakFrequency(left(20), kRate, 200.0, 1200.0, 10.0));
}

TEST_F(VoiceGraph, ChangesOfOneSetStartInTheSamePeriodAfterTheCommit)
{
    const std::uint32_t set = 7;
    SourceVoice* voices[2] = {};
    for (SourceVoice*& voice : voices)
    {
        keep.push_back(quvtest::bytesOf(constant(8192, kPeriod * 4)));
        auto format = quvtest::formatBlock(1, kRate, 16);
        ASSERT_EQ(kOk, engine.createSourceVoice(voice, format.data(), format.size(), 0, 2.0f, nullptr));
        AudioBuffer buffer;
        buffer.audioBytes = static_cast<std::uint32_t>(keep.back().size());
        buffer.audioData = keep.back().data();
        voice->submitSourceBuffer(buffer);
        voice->start(0, set);
    }
    for (float sample : render(2))
        ASSERT_EQ(0.0f, sample);
    engine.commitChanges(set);
    const auto after = left(1);
    for (float sample : after)
        ASSERT_FLOAT_EQ(0.5f, sample);
}

TEST_F(VoiceGraph, LoopCountTwoPlaysThreePassesAndExitLoopEndsAfterThePassPlaying)
{
    const std::size_t frames = kPeriod * 2;
    play(constant(16384, frames), 2, 11);
    auto out = left(8);
    for (std::size_t f = 0; f < out.size(); ++f)
        ASSERT_EQ(f < 3 * frames ? 0.5f : 0.0f, out[f]) << "frame " << f;
    EXPECT_EQ(std::vector<std::uint64_t>{11}, ends.contexts);

    ends.contexts.clear();
    SourceVoice* endless = play(constant(16384, frames), kLoopInfinite, 12);
    render(3); // the second pass is playing
    endless->exitLoop();
    out = left(4);
    for (std::size_t f = 0; f < out.size(); ++f)
        ASSERT_EQ(f < kPeriod ? 0.5f : 0.0f, out[f]) << "frame " << f;
    EXPECT_EQ(std::vector<std::uint64_t>{12}, ends.contexts);
}

TEST_F(VoiceGraph, FlushReportsEachBufferOnce)
{
    SourceVoice* playing = play(constant(1000, kPeriod * 10), 0, 21);
    SourceVoice* stopped = play(constant(1000, kPeriod * 10), 0, 22);
    stopped->stop();
    render(1);
    playing->flushSourceBuffers(); // keeps the buffer it plays
    stopped->flushSourceBuffers();
    stopped->flushSourceBuffers();
    render(12);
    EXPECT_EQ((std::vector<std::uint64_t>{22, 21}), ends.contexts);
    EXPECT_EQ(kOk, stopped->submitSourceBuffer(AudioBuffer{})) << "the flushed buffer no longer counts";
}

TEST_F(VoiceGraph, PlayPositionNamesTheBufferPlayingAndTheFrameReachedInIt)
{
    SourceVoice* voice = play(constant(1000, kPeriod * 3 / 2), 0, 31);
    keep.push_back(quvtest::bytesOf(constant(1000, kPeriod * 2)));
    AudioBuffer second;
    second.audioBytes = static_cast<std::uint32_t>(keep.back().size());
    second.audioData = keep.back().data();
    second.context = 32;
    ASSERT_EQ(kOk, voice->submitSourceBuffer(second));

    std::uint64_t context = 0;
    double frame = -1.0;
    EXPECT_FALSE(voice->getPlayPosition(context, frame)) << "submitted buffers are held from the next period on";
    render(1);
    ASSERT_TRUE(voice->getPlayPosition(context, frame));
    EXPECT_EQ(31u, context);
    EXPECT_EQ(kPeriod, frame);
    render(1);
    ASSERT_TRUE(voice->getPlayPosition(context, frame));
    EXPECT_EQ(32u, context);
    EXPECT_EQ(kPeriod / 2, frame);
    render(2);
    EXPECT_FALSE(voice->getPlayPosition(context, frame)) << "both buffers ended";
}

TEST_F(VoiceGraph, NeutralFilterPassesAndLowPassCutsAbove)
{
    SubmixVoice* submix = nullptr;
    ASSERT_EQ(kOk, engine.createSubmixVoice(submix, 2, kRate, kVoiceUseFilter, 0));
    ASSERT_EQ(kOk, submix->setOutputVoices({master}));
    const auto low = quvtest::tone16(200.0, 0.4, kRate, 1.0);
    const auto high = quvtest::tone16(5000.0, 0.4, kRate, 1.0);
    SourceVoice* voices[2] = {play(low, kLoopInfinite), play(high, kLoopInfinite)};
    for (SourceVoice* voice : voices)
        voice->setOutputVoices({submix});
    render(1);
    const auto neutral = left(50);
    std::vector<float> dry(neutral.size());
    for (std::size_t f = 0; f < dry.size(); ++f)
        dry[f] = (low[(f + kPeriod) % low.size()] + high[(f + kPeriod) % high.size()]) / 32768.0f;
    for (std::size_t f = 0; f < dry.size(); ++f)
        ASSERT_FLOAT_EQ(dry[f], neutral[f]) << "frame " << f;

    FilterParameters lowPass{FilterType::LowPass, 2.0f * std::sin(static_cast<float>(quvtest::kPi) * 1000.0f / kRate),
                             1.0f};
    ASSERT_EQ(kOk, submix->setFilterParameters(lowPass));
    render(10);
    const auto filtered = left(50);
    EXPECT_LE(quvtest::decibels(quvtest::levelAt(filtered, 5000.0, kRate) / quvtest::levelAt(dry, 5000.0, kRate)),
              -12.0);
    EXPECT_NEAR(1.0, quvtest::levelAt(filtered, 200.0, kRate) / quvtest::levelAt(dry, 200.0, kRate), 0.1);
}

TEST_F(VoiceGraph, DestroyingADestinationSilencesItsSources)
{
    SubmixVoice* submix = nullptr;
    ASSERT_EQ(kOk, engine.createSubmixVoice(submix, 1, kRate, 0, 0));
    submix->setOutputVoices({master});
    play(constant(8192, kRate), kLoopInfinite, 31)->setOutputVoices({submix});
    EXPECT_FLOAT_EQ(0.25f, left(1).back());
    submix->destroyVoice();
    for (float sample : render(2))
        ASSERT_EQ(0.0f, sample);
    EXPECT_TRUE(ends.contexts.empty());
}

TEST_F(VoiceGraph, RefusedCallsChangeNothing)
{
    SourceVoice* voice = play(quvtest::tone16(440.0, 0.5, kRate, 1.0), kLoopInfinite);
    for (float ratio : {0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f / 2048.0f, 1025.0f, -1.0f})
        EXPECT_EQ(kInvalidArgument, voice->setFrequencyRatio(ratio)) << ratio;
    EXPECT_EQ(440.0, quvtest::peakFrequency(left(20), kRate, 200.0, 1200.0, 10.0)) << "ratio 1 kept";

    for (int held = 1; held < 64; ++held)
        ASSERT_EQ(kOk, voice->submitSourceBuffer(AudioBuffer{})) << held;
    EXPECT_EQ(kInvalidCall, voice->submitSourceBuffer(AudioBuffer{})) << "64 buffers at a time";
    EXPECT_EQ(kInvalidArgument, voice->setVolume(std::numeric_limits<float>::infinity()));
    float two[2] = {1.0f, 1.0f};
    EXPECT_EQ(kInvalidArgument, voice->setChannelVolumes(2, two)) << "the voice is mono";
    EXPECT_EQ(kInvalidCall, voice->setFilterParameters(FilterParameters{})) << "made without a filter";
    EXPECT_EQ(kInvalidCall, master->setOutputVoices({}));
    EXPECT_EQ(kInvalidArgument, voice->setOutputVoices({voice}));
    MasteringVoice* none = nullptr;
    EXPECT_EQ(kInvalidArgument, engine.createMasteringVoice(none, 0, 0, 0, 1));
}

} // namespace
