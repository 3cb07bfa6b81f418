// The graph's clock when the media has sound: its sound plays on a manual
// device that the test plays period by period, so the sound's position, not
// the time that passes, is what makes each video frame due; the time answered
// never steps back when the sound starts behind the clock.

#include "platform/media/MediaGraph.h"

#include "platform/audio/AudioEngine.h"
#include "tests/media/MediaClips.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace quv;

const unsigned kRate = 48000;
const std::int64_t kTicksPerMillisecond = 10000;

// Each frame shown: its index in the clip (from its centre's colour) and the
// sound periods played when it came.
class FrameLog : public media::VideoSink
{
public:
    struct Shown
    {
        int frame;
        int periods;
    };

    bool checkType(const media::VideoFormat& format) override { return format.bitsPerPixel == 24; }
    void setType(const media::VideoFormat& format) override { _format = format; }
    void renderSample(const unsigned char* data, std::size_t, int stride) override
    {
        const unsigned char* centre =
            data + static_cast<std::size_t>(_format.height / 2) * stride + (_format.width / 2) * 3;
        int frame = -1;
        for (int i = 0; i < 25; ++i)
            if (quvtest::clipColour(i) == quvtest::ClipColour{centre[2], centre[1], centre[0]})
                frame = i;
        std::lock_guard<std::mutex> lock(_mutex);
        _shown.push_back({frame, periodsPlayed.load()});
    }
    std::vector<Shown> shown() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _shown;
    }

    // Periods of the clip's sound the test has played.
    std::atomic<int> periodsPlayed{0};

private:
    media::VideoFormat _format;
    mutable std::mutex _mutex;
    std::vector<Shown> _shown;
};

bool hasSound(const std::vector<float>& period)
{
    for (float sample : period)
        if (std::fabs(sample) > 0.01f)
            return true;
    return false;
}

// The colour clip (320 x 240, 25 frames and 1 s of sound) played by a graph
// whose sound goes to a manual device the test plays period by period.
class MediaGraphClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string clip = quvtest::makeColourClip(folder, 320, 240);
        ASSERT_FALSE(clip.empty());
        ASSERT_EQ(audio::kOk, engine->createMasteringVoice(master, 0, 0, 0, 0));
        media::AudioTarget target;
        target.engine = engine;
        target.destination = master;
        target.sampleRate = kRate;
        ASSERT_EQ(media::kOk, graph.open(clip, target, &frames));
        ASSERT_EQ(media::kOk, graph.run());
    }

    quvtest::TempDir folder;
    std::shared_ptr<audio::AudioEngine> engine =
        std::make_shared<audio::AudioEngine>(std::vector<audio::OutputDevice>{audio::manualDevice(1, 2, kRate)});
    audio::MasteringVoice* master = nullptr;
    FrameLog frames;
    media::MediaGraph graph;
};

} // namespace

TEST_F(MediaGraphClock, VideoFramesComeWhenTheSoundPlayedReachesThem)
{
    // Periods until the clip's sound starts (the voice then holds its first buffer).
    std::vector<float> period;
    int silent = 0;
    for (; silent < 500; ++silent)
    {
        ASSERT_TRUE(engine->renderManualPeriod(*master, period));
        if (hasSound(period))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_LT(silent, 500) << "the sound never started";
    frames.periodsPlayed = 1;

    // While the device plays nothing the clock stands, however long it waits.
    const std::size_t shownBefore = frames.shown().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::int64_t position = -1;
    ASSERT_EQ(media::kOk, graph.getCurrentPosition(position));
    EXPECT_LE(position, 20 * kTicksPerMillisecond);
    EXPECT_EQ(shownBefore, frames.shown().size());
    EXPECT_EQ(media::GraphState::Running, graph.getState());

    // Played faster than real time, the sound takes the frames and the end along.
    long code = 0;
    std::intptr_t param1 = 0, param2 = 0;
    int periodsAtEnd = -1;
    for (int i = 0; i < 400 && periodsAtEnd < 0; ++i)
    {
        ASSERT_TRUE(engine->renderManualPeriod(*master, period));
        ++frames.periodsPlayed;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (graph.getEvent(code, param1, param2, 0) == media::kOk)
            periodsAtEnd = frames.periodsPlayed;
    }
    EXPECT_EQ(media::kEventComplete, code);
    // The clip is 1 s long: its end comes once about 100 periods of 10 ms were played.
    EXPECT_GE(periodsAtEnd, 97);

    const std::vector<FrameLog::Shown> shown = frames.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(24, shown.back().frame);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i].frame, shown[i - 1].frame) << i;
    // Frame f is due at 40 f ms: none that came once the sound played came before the sound reached it.
    for (std::size_t i = shownBefore; i < shown.size(); ++i)
        EXPECT_GE(shown[i].periods * 10, shown[i].frame * 40 - 10) << "frame " << shown[i].frame;
}

// The clock runs on the monotonic clock until the device plays the first
// sound of a pass; the sound then starts behind it by the device's latency
// (here: however long the test waits before it plays a period). Time answered
// holds instead of stepping back, after the start and after a seek.
TEST_F(MediaGraphClock, TimeAnsweredNeverStepsBackWhenTheSoundStartsBehindTheClock)
{
    std::int64_t last = -1;
    const auto answeredInOrder = [&](const char* when) {
        std::int64_t now = -1;
        ASSERT_EQ(media::kOk, graph.getCurrentPosition(now));
        EXPECT_GE(now, last) << when;
        last = now;
    };
    // Waits, then plays 40 periods (0.4 s of sound), and more while the
    // decoder has not yet handed over any sound (a loaded machine), asking the
    // time after each; the sound must start and, once it has caught up with
    // the clock, carry the time past where it held.
    const auto playPass = [&](const char* when) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answeredInOrder(when);
        const std::int64_t held = last;
        std::vector<float> period;
        bool heard = false;
        for (int i = 0; i < 40 || (!heard && i < 500); ++i)
        {
            ASSERT_TRUE(engine->renderManualPeriod(*master, period));
            heard = heard || hasSound(period);
            answeredInOrder(when);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(heard) << when;
        EXPECT_GT(last, held) << when << ": the time stood still";
    };

    playPass("from the start");
    const std::int64_t seekTo = 450 * kTicksPerMillisecond;
    ASSERT_EQ(media::kOk, graph.setPositions(&seekTo, media::kAbsolutePositioning, nullptr, media::kNoPositioning));
    last = seekTo;
    playPass("after a seek");
}
