#include "media/AVIWriter.h"
#include "media/QuvDefaultScreenRecorder.h"

#include "tests/media/AVIFile.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Frame i of a w × h recording: every byte differs with its place and the frame.
std::vector<unsigned char> framePattern(int width, int height, int frame)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + frame * 31) % 251);
    return bytes;
}

quv::Data recording(const std::string& file, int width, int height, float fps)
{
    quv::Data data;
    data.setValue("filename", file.c_str());
    data.setValue("width", width);
    data.setValue("height", height);
    data.setValue("framerate", fps);
    return data;
}

// Records the frames through the built-in recorder; the close's answer.
bool record(const quv::Data& data, const std::vector<std::vector<unsigned char>>& frames)
{
    osg::ref_ptr<QuvScreenRecorder> recorder = new QuvDefaultScreenRecorder;
    if (!recorder->open(data))
        return false;
    for (const auto& frame : frames)
        recorder->write(new PixelDataPacket(std::vector<unsigned char>(frame)));
    return recorder->close(quv::Data());
}

std::vector<std::vector<unsigned char>> patternFrames(int width, int height, int count)
{
    std::vector<std::vector<unsigned char>> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(framePattern(width, height, i));
    return frames;
}

} // namespace

TEST(AVIWriter, HeaderFieldsAndIndexOfA640x480Recording)
{
    quvtest::TempDir dir;
    const std::string file = dir.file("big.avi");
    ASSERT_TRUE(record(recording(file, 640, 480, 30.0f), patternFrames(640, 480, 2)));
    const std::string avi = quvtest::readFile(file);
    const std::uint32_t frameBytes = 921600;
    const std::uint32_t movi = 4 + 2 * (8 + frameBytes);

    EXPECT_EQ("RIFF", quvtest::fourcc(avi, 0));
    EXPECT_EQ(movi + 2 * 16 + 2056, quvtest::le32(avi, 4));
    EXPECT_EQ(33333u, quvtest::le32(avi, 32));
    EXPECT_EQ(27648000u, quvtest::le32(avi, 36));
    EXPECT_EQ(0x10u, quvtest::le32(avi, 44));
    EXPECT_EQ(2u, quvtest::le32(avi, 48));
    EXPECT_EQ(frameBytes, quvtest::le32(avi, 60));
    EXPECT_EQ(640u, quvtest::le32(avi, 64));
    EXPECT_EQ(480u, quvtest::le32(avi, 68));
    EXPECT_EQ("vids", quvtest::fourcc(avi, 108));
    EXPECT_EQ(100u, quvtest::le32(avi, 128));
    EXPECT_EQ(3000u, quvtest::le32(avi, 132));
    EXPECT_EQ(2u, quvtest::le32(avi, 140));
    EXPECT_EQ(frameBytes, quvtest::le32(avi, 144));
    EXPECT_EQ(frameBytes, quvtest::le32(avi, 192));
    EXPECT_EQ("JUNK", quvtest::fourcc(avi, 212));
    EXPECT_EQ(movi, quvtest::le32(avi, 2052));
    EXPECT_EQ("00db", quvtest::fourcc(avi, 2060));
    EXPECT_EQ(frameBytes, quvtest::le32(avi, 2064));
    const std::vector<unsigned char> second = framePattern(640, 480, 1);
    EXPECT_EQ(std::string(second.begin(), second.end()), avi.substr(2060 + 8 + frameBytes + 8, frameBytes));

    const std::size_t index = 2056 + movi;
    EXPECT_EQ("idx1", quvtest::fourcc(avi, index));
    EXPECT_EQ(32u, quvtest::le32(avi, index + 4));
    EXPECT_EQ(4u, quvtest::le32(avi, index + 8 + 8));
    EXPECT_EQ(4u + 8 + frameBytes, quvtest::le32(avi, index + 24 + 8));
    EXPECT_EQ(0x10u, quvtest::le32(avi, index + 24 + 4));
    // The reserve taken at the start is cut off: the file ends with the index.
    EXPECT_EQ(index + 8 + 32, avi.size());
}

TEST(AVIWriter, RecordingWithoutFramesHasAnEmptyIndex)
{
    quvtest::TempDir dir;
    const std::string file = dir.file("empty.avi");
    ASSERT_TRUE(record(recording(file, 320, 240, 25.0f), {}));
    const std::string avi = quvtest::readFile(file);
    EXPECT_EQ(4u, quvtest::le32(avi, 2052));
    EXPECT_EQ(0u, quvtest::le32(avi, 48));
    EXPECT_EQ("idx1", quvtest::fourcc(avi, 2060));
    EXPECT_EQ(0u, quvtest::le32(avi, 2064));
    EXPECT_EQ(2068u, avi.size());
    EXPECT_EQ(4u + 2056, quvtest::le32(avi, 4));
}

TEST(AVIWriter, OddSizedFramesArePaddedToEvenChunks)
{
    quvtest::TempDir dir;
    const std::string file = dir.file("odd.avi");
    ASSERT_TRUE(record(recording(file, 5, 3, 30.0f), patternFrames(5, 3, 2)));
    const std::string avi = quvtest::readFile(file);
    EXPECT_EQ(45u, quvtest::le32(avi, 2064));
    EXPECT_EQ(std::string(1, '\0'), avi.substr(2060 + 8 + 45, 1));
    EXPECT_EQ("00db", quvtest::fourcc(avi, 2060 + 8 + 46));
    const std::uint32_t movi = 4 + 2 * (8 + 46);
    EXPECT_EQ(movi, quvtest::le32(avi, 2052));
    const std::size_t index = 2056 + movi;
    EXPECT_EQ("idx1", quvtest::fourcc(avi, index));
    EXPECT_EQ(4u + 8 + 46, quvtest::le32(avi, index + 24 + 8));
    EXPECT_EQ(45u, quvtest::le32(avi, index + 24 + 12));
    EXPECT_EQ(index + 8 + 32, avi.size());
    EXPECT_EQ(avi.size() - 8, quvtest::le32(avi, 4));
}

TEST(AVIWriter, FfprobeAndFfmpegReadTheRecording)
{
    struct Case
    {
        int width, height;
    };
    for (const Case& c : {Case{640, 480}, Case{5, 3}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        quvtest::TempDir dir;
        const std::string file = dir.file("probe.avi");
        const auto frames = patternFrames(c.width, c.height, 3);
        ASSERT_TRUE(record(recording(file, c.width, c.height, 30.0f), frames));
        const auto probe = quvtest::probeVideo(file, dir.path());
        EXPECT_EQ("rawvideo", probe.count("codec_name") ? probe.at("codec_name") : "");
        EXPECT_EQ("bgr24", probe.count("pix_fmt") ? probe.at("pix_fmt") : "");
        EXPECT_EQ(std::to_string(c.width), probe.count("width") ? probe.at("width") : "");
        EXPECT_EQ(std::to_string(c.height), probe.count("height") ? probe.at("height") : "");
        EXPECT_EQ("30/1", probe.count("r_frame_rate") ? probe.at("r_frame_rate") : "");
        EXPECT_EQ("3", probe.count("nb_read_frames") ? probe.at("nb_read_frames") : "");

        // The file's rows run bottom up; the decoder hands them top down.
        std::string expected;
        const std::size_t row = static_cast<std::size_t>(c.width) * 3;
        for (const auto& frame : frames)
            for (int y = c.height - 1; y >= 0; --y)
                expected.append(reinterpret_cast<const char*>(frame.data()) + y * row, row);
        EXPECT_TRUE(quvtest::decodeBGR(file, dir.path()) == expected);
    }
}

TEST(AVIWriter, WriteFailureIsReportedOnceAndCloseFails)
{
    quvtest::NotifyCapture log;
    EXPECT_FALSE(record(recording("/dev/full", 640, 480, 30.0f), patternFrames(640, 480, 3)));
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Failed to write AVI file '/dev/full': No space left on device"},
              log.lines());
}

TEST(AVIWriter, StartsThatCannotRecordAreRefused)
{
    quvtest::TempDir dir;
    struct Case
    {
        std::string file;
        float fps;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {dir.file("none/x.avi"), 30.0f, {}},
        {dir.file("zero.avi"), 0.0f, {"** ERROR: Invalid recording frame rate: 0"}},
        {dir.file("negative.avi"), -5.0f, {"** ERROR: Invalid recording frame rate: -5"}},
        {dir.file("nan.avi"), std::numeric_limits<float>::quiet_NaN(), {"** ERROR: Invalid recording frame rate: nan"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        quvtest::NotifyCapture log;
        osg::ref_ptr<QuvScreenRecorder> recorder = new QuvDefaultScreenRecorder;
        EXPECT_FALSE(recorder->open(recording(c.file, 8, 8, c.fps)));
        EXPECT_EQ(c.lines, log.lines());
        EXPECT_TRUE(quvtest::readFile(c.file).empty());
        EXPECT_FALSE(recorder->write(new PixelDataPacket(std::vector<unsigned char>(192))));
        EXPECT_FALSE(recorder->close(quv::Data()));
    }
    EXPECT_STREQ("Default Screen Recorder", osg::ref_ptr<QuvScreenRecorder>(new QuvDefaultScreenRecorder)->getName());
}

TEST(AVIWriter, FramesStopBeforeTheSizeFieldsOverflow)
{
    struct Case
    {
        std::uint64_t moviSize, frames, dataSize;
        bool fits;
    };
    // A file of movi size M and N frames needs M + 16 N + 2056 within 32 bits.
    const std::uint64_t limit = 0xFFFFFFFFull;
    const Case cases[] = {
        {4, 0, 921600, true},
        {limit - 2056 - 16 - 8 - 100, 0, 100, true},
        {limit - 2056 - 16 - 8 - 100, 0, 101, false}, // the pad byte counts
        {limit - 2056 - 16 - 8 - 99, 0, 100, false},
        {1000, 10, limit, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, AVIWriter::fitsInFile(c.moviSize, c.frames, c.dataSize))
            << c.moviSize << " " << c.frames << " " << c.dataSize;
}
