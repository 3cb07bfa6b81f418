#include "media/QuvAVIRecorder.h"

#include "tests/media/AVIFile.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Without a window nothing is captured: the capture thread hands the blank
// front frame over at the recording's rate.
TEST(QuvAVIRecorder, RecordsFramesAtItsOwnRateUntilStopped)
{
    quvtest::TempDir dir;
    osg::ref_ptr<QuvAVIRecorder> recorder = new QuvAVIRecorder(0);
    EXPECT_FALSE(recorder->stop());
    ASSERT_TRUE(recorder->start(dir.file("first.avi"), 100.0f, 4, 2));
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_STREQ("Default Screen Recorder", recorder->getRecorder()->getName());
    ASSERT_TRUE(quvtest::waitFor([&] { return recorder->getFrameCount() >= 3; }));

    // A start while recording finishes the first file.
    ASSERT_TRUE(recorder->start(dir.file("second.avi"), 100.0f, 6, 2));
    const std::string first = quvtest::readFile(dir.file("first.avi"));
    const std::uint32_t frames = quvtest::le32(first, 48);
    EXPECT_GE(frames, 3u);
    EXPECT_EQ(first.size(), 2060 + frames * (8 + 24) + 8 + 16 * frames);
    EXPECT_EQ("idx1", quvtest::fourcc(first, 2056 + quvtest::le32(first, 2052)));

    ASSERT_TRUE(quvtest::waitFor([&] { return recorder->getFrameCount() >= 1; }));
    EXPECT_TRUE(recorder->stop());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(nullptr, recorder->getRecorder());
    EXPECT_FALSE(recorder->stop());
    const std::string second = quvtest::readFile(dir.file("second.avi"));
    EXPECT_EQ(static_cast<std::uint32_t>(recorder->getFrameCount()), quvtest::le32(second, 48));
    EXPECT_EQ(6u, quvtest::le32(second, 64));
}

TEST(QuvAVIRecorder, FailedStartsLeaveNothingRecording)
{
    quvtest::TempDir dir;
    struct Case
    {
        std::string plugin;
        float fps;
        std::string line;
    };
    const Case cases[] = {
        {"", 0.0f, "** ERROR: Invalid recording frame rate: 0"},
        {"no_such_recorder.dll", 30.0f, "** ERROR: Failed to load plug-in: 'no_such_recorder.dll'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        osg::ref_ptr<QuvAVIRecorder> recorder = new QuvAVIRecorder(0);
        recorder->plugin = c.plugin;
        quvtest::NotifyCapture log;
        EXPECT_FALSE(recorder->start(dir.file("never.avi"), c.fps, 4, 2));
        EXPECT_TRUE(log.hasLine(c.line));
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_TRUE(quvtest::readFile(dir.file("never.avi")).empty());
        EXPECT_FALSE(recorder->stop());
    }
}
