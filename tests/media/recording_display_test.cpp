// tests/media/recording.py through the runner stand-in on a private X
// server: what the main window shows recorded into uncompressed AVI files
// that ffprobe and ffmpeg read, at the recording's own rate whether the frame
// rate is capped below it or not, a start while recording finishing the first
// file, and a missing recorder plug-in recording nothing.

#include "tests/media/AVIFile.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

const int kWidth = 320;
const int kHeight = 240;

// The BGR bytes at the centre of decoded frame i (rows top down).
std::string centreOf(const std::string& frames, int i)
{
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
    const std::size_t at = i * frameBytes + (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
    return at + 3 <= frames.size() ? frames.substr(at, 3) : std::string();
}

std::string bgr(int b, int g, int r) { return std::string{char(b), char(g), char(r)}; }

// The centre colours of the decoded frames, each run of equal frames once,
// from the first frame of the colour given (what the window showed before
// the script's first clear is left out).
std::vector<std::string> coloursFrom(const std::string& frames, std::uint32_t count, const std::string& first)
{
    std::vector<std::string> runs;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::string colour = centreOf(frames, static_cast<int>(i));
        if (runs.empty() ? colour == first : colour != runs.back())
            runs.push_back(colour);
    }
    return runs;
}

std::string entry(const std::map<std::string, std::string>& probe, const std::string& key)
{
    auto it = probe.find(key);
    return it == probe.end() ? std::string() : it->second;
}

} // namespace

TEST(RecordingScript, RecordsTheWindowAtThirtyFramesPerSecondWhateverTheDrawingRate)
{
    for (const std::string cap : {"quv.max_frame_rate = 15\n", ""})
    {
        SCOPED_TRACE(cap.empty() ? "uncapped" : cap);
        ScriptRun run("recording.py", ScriptRun::testFile("media/recording.py"));
        run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
        run.config(cap).arguments({"record"});
        const ChildResult result = run.run();
        ASSERT_TRUE(quvtest::exitedWith(0, result));
        EXPECT_TRUE(quvtest::inOrder(result.out, {"recorded ", "state done\n"})) << result.out;
        EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;

        const std::size_t at = result.out.find("recorded ");
        ASSERT_NE(std::string::npos, at);
        const double seconds = std::atof(result.out.c_str() + at + 9);
        const std::size_t drawnAt = result.out.find(' ', at + 9);
        ASSERT_NE(std::string::npos, drawnAt);
        const long drawn = std::atol(result.out.c_str() + drawnAt);

        const std::string avi = quvtest::readFile(run.path("rec.avi"));
        const std::uint32_t frames = quvtest::le32(avi, 48);
        // The recorder hands over one frame per 1/30 s of its own clock, which
        // started and stopped within the script's two commands, and at most
        // one a drawn frame: at least one a frame drawn at the cap of 15, or
        // one a frame drawn where this machine draws fewer.
        EXPECT_LE(frames, static_cast<std::uint32_t>(std::ceil(seconds * 30.0)) + 1);
        EXPECT_GE(static_cast<long>(frames), std::min(static_cast<long>(seconds * 15.0), drawn - 2));
        const auto probe = quvtest::probeVideo(run.path("rec.avi"), run.folder());
        EXPECT_EQ("rawvideo", entry(probe, "codec_name"));
        EXPECT_EQ("bgr24", entry(probe, "pix_fmt"));
        EXPECT_EQ(std::to_string(kWidth), entry(probe, "width"));
        EXPECT_EQ(std::to_string(kHeight), entry(probe, "height"));
        EXPECT_EQ("30/1", entry(probe, "r_frame_rate"));
        EXPECT_EQ(std::to_string(frames), entry(probe, "nb_read_frames"));

        // The first file shows the first second's red and then the second's
        // green, in that order and nothing after: compared by order, not by
        // frame number, since a slow machine draws each colour later than
        // the recorder's clock asks for it.
        const std::string decoded = quvtest::decodeBGR(run.path("rec.avi"), run.folder());
        EXPECT_EQ((std::vector<std::string>{bgr(0, 0, 255), bgr(0, 255, 0)}), coloursFrom(decoded, frames, bgr(0, 0, 255)));

        // The second file, finished by the stop, is as valid.
        const auto second = quvtest::probeVideo(run.path("second.avi"), run.folder());
        EXPECT_EQ("rawvideo", entry(second, "codec_name"));
        EXPECT_EQ(std::to_string(quvtest::le32(quvtest::readFile(run.path("second.avi")), 48)),
                  entry(second, "nb_read_frames"));
    }
}

TEST(RecordingScript, AMissingRecorderPluginRecordsNothing)
{
    ScriptRun run("recording.py", ScriptRun::testFile("media/recording.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.AVIRecorder.plugin = missing_recorder.dll\n").arguments({"plugin"});
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("state done\n")) << result.out;
    EXPECT_NE(std::string::npos,
              (result.out + result.err).find("** ERROR: Failed to load plug-in: 'missing_recorder.dll'"))
        << result.out << result.err;
    EXPECT_TRUE(quvtest::readFile(run.path("rec.avi")).empty());
}
