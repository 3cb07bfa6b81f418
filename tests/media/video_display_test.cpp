// tests/media/video.py through the runner stand-in on a private X server,
// with a clip ffmpeg makes: the video texture's quad steps through the
// clip's frame colours in order, one MEDIA_EVENT comes when the clip's own
// time reaches its end, play at the end plays again, stop rewinds, pause
// keeps the time, a looping video raises one MEDIA_EVENT in 3 seconds while
// its colours keep cycling; and the sound of a plain player of the clip is
// 1 second of 440 Hz on the null device.

#include "tests/media/MediaClips.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

// The number after the text in the output (NaN when the text is missing).
double numberAfter(const std::string& out, const std::string& text)
{
    const std::size_t at = out.find(text);
    return at == std::string::npos ? std::nan("") : std::atof(out.c_str() + at + text.size());
}

// The clip frame whose colour the pixel shows; -1 for none.
int frameShown(const quvtest::RGB& pixel)
{
    for (int i = 0; i < 25; ++i)
    {
        const quvtest::ClipColour c = quvtest::clipColour(i);
        if (quvtest::nearColour(pixel, quvtest::RGB{c[0], c[1], c[2]}, 3))
            return i;
    }
    return -1;
}

ScriptRun& prepared(ScriptRun& run, const std::string& clip, const char* mode)
{
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.audio.output = null\nquv.audio.null_wav_1 = out.wav\n").arguments({clip, mode});
    return run;
}

} // namespace

TEST(VideoScript, TheQuadPlaysTheClipLoopsAndAnswersTheControls)
{
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeColourClip(folder, 320, 240);
    ASSERT_FALSE(clip.empty());
    ScriptRun run("video.py", ScriptRun::testFile("media/video.py"));
    ASSERT_TRUE(prepared(run, clip, "video").start());
    const unsigned long window = run.waitForWindow();
    ASSERT_NE(0u, window);

    // The frames the window's centre shows, in the first pass and while looping.
    // The script holds the first pass near its end until a late frame was seen
    // (or a hang guard passed), so that a slow machine shows one too.
    std::vector<int> firstPass, looping;
    bool released = false;
    std::optional<std::chrono::steady_clock::time_point> releaseBy;
    while (run.running() && run.out().find("loop events") == std::string::npos)
    {
        const quvtest::WindowImage image = run.x().capture(window);
        if (!image)
            continue;
        const int frame = frameShown(image.at(image.width / 2, image.height / 2));
        const std::string out = run.out();
        if (!released && out.find("held ") != std::string::npos)
        {
            if (!releaseBy)
                releaseBy = quvtest::hangGuardDeadline(10.0);
            if (frame >= 20 || std::chrono::steady_clock::now() > *releaseBy)
            {
                std::ofstream(run.path("go")) << "\n";
                released = true;
            }
        }
        if (frame < 0)
            continue;
        if (out.find("state playing") != std::string::npos && out.find("ended ") == std::string::npos)
            firstPass.push_back(frame);
        else if (out.find("state looping") != std::string::npos)
            looping.push_back(frame);
    }
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    const std::string& out = result.out;
    EXPECT_EQ(std::string::npos, out.find("FAILED")) << out;
    EXPECT_TRUE(quvtest::inOrder(out, {"state playing\n", "ended ", "replayed ", "stopped 0.000\n", "paused ",
                                       "state looping\n", "loop events 1\n"}))
        << out;

    // The end comes when the clip's own time reached it; the player is then stopped.
    EXPECT_GE(numberAfter(out, "ended "), 0.9) << out;
    EXPECT_LE(numberAfter(out, "ended "), 1.0) << out;
    EXPECT_NE(std::string::npos, out.find(" 0\nstate replaying")) << out;
    const double replayed = numberAfter(out, "replayed ");
    EXPECT_GT(replayed, 0.0) << out;
    EXPECT_LT(replayed, 0.95) << "a play at the end starts again: " << out;
    const std::size_t paused = out.find("paused ");
    ASSERT_NE(std::string::npos, paused);
    const std::string times = out.substr(paused + 7, out.find('\n', paused) - paused - 7);
    const std::size_t space = times.find(' ');
    EXPECT_EQ(times.substr(0, space), times.substr(space + 1)) << "pause keeps the time";
    EXPECT_GT(std::atof(times.c_str()), 0.0);

    // The first pass steps through the frames in order.
    ASSERT_FALSE(firstPass.empty());
    EXPECT_TRUE(std::is_sorted(firstPass.begin(), firstPass.end()));
    EXPECT_GE(std::set<int>(firstPass.begin(), firstPass.end()).size(), 5u);
    EXPECT_GE(firstPass.back(), 20);
    // Looping, the colours start over.
    bool wrapped = false;
    for (std::size_t i = 1; i < looping.size(); ++i)
        wrapped = wrapped || looping[i] < looping[i - 1];
    EXPECT_TRUE(wrapped);
}

TEST(VideoScript, APlainPlayerOfTheClipPlaysOneSecondOf440Hertz)
{
    quvtest::TempDir folder;
    const std::string clip = quvtest::makeColourClip(folder, 320, 240);
    ASSERT_FALSE(clip.empty());
    ScriptRun run("video.py", ScriptRun::testFile("media/video.py"));
    const ChildResult result = prepared(run, clip, "tone").run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_GE(numberAfter(result.out, "ended after "), 0.9) << result.out;

    unsigned channels = 0, rate = 0;
    const std::vector<float> samples = quvtest::readPcm16File(run.path("out.wav"), channels, rate);
    ASSERT_EQ(2u, channels);
    ASSERT_GT(rate, 0u);
    const std::vector<float> left = quvtest::channelOf(samples, channels, 0);
    // The tone's span: from the first sample above the noise floor to the last.
    std::size_t first = left.size(), last = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::fabs(left[i]) > 0.02f)
        {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    const double seconds = static_cast<double>(last - first) / rate;
    EXPECT_NEAR(1.0, seconds, 0.1);
    int crossings = 0;
    for (std::size_t i = first + 1; i <= last; ++i)
        crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f);
    EXPECT_NEAR(440.0, crossings / 2.0 / seconds, 440.0 * 0.02);
}
