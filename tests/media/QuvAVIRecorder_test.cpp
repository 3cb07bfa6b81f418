#include "media/QuvAVIRecorder.h"

#include "scene/PluginLibraries.h"
#include "tests/media/AVIFile.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>
#include <osgDB/Registry>

#include <cstdlib>
#include <filesystem>
#include <sstream>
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

namespace {

// Plug-in libraries load from the bin folder of a temporary installation
// holding copies of the test recorder plug-ins; the registry's library path
// is put back afterwards.
class RecorderPlugIns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _libraryPath = osgDB::Registry::instance()->getLibraryFilePathList();
        LoaderUtils::setLibraryFolders(_installation.path());
        std::filesystem::create_directories(bin());
        for (const char* plugin : {"libtest_recorder.so", "libtest_recorder_no_create.so",
                                   "libtest_recorder_creates_nothing.so"})
            std::filesystem::copy_file(std::string(QUVTEST_PLUGIN_DIR) + "/" + plugin, bin() + "/" + plugin);
    }
    void TearDown() override
    {
        unsetenv("QUV_TEST_RECORDER_REFUSE");
        osgDB::Registry::instance()->setLibraryFilePathList(_libraryPath);
    }
    std::string bin() const { return _installation.path() + "/bin"; }

    quvtest::TempDir _installation;
    quvtest::TempDir _records;
    osgDB::FilePathList _libraryPath;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(RecorderPlugIns, ALoadedPlugInRecordsEveryFrameThroughItsOwnRecorder)
{
    osg::ref_ptr<QuvAVIRecorder> recorder = new QuvAVIRecorder(7);
    recorder->plugin = "test_recorder.dll";
    const std::string log = _records.file("frames.log");
    ASSERT_TRUE(recorder->start(log, 50.0f, 4, 2));
    EXPECT_STREQ("Test Screen Recorder", recorder->getRecorder()->getName());
    ASSERT_TRUE(quvtest::waitFor([&] { return recorder->getFrameCount() >= 3; }));
    EXPECT_TRUE(recorder->stop());
    EXPECT_EQ(nullptr, recorder->getRecorder());

    const std::vector<std::string> lines = linesOf(quvtest::readFile(log));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ("open 4 2 50 7", lines.front());
    EXPECT_EQ("close", lines.back());
    const std::vector<std::string> frames(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(static_cast<std::size_t>(recorder->getFrameCount()), frames.size());
    for (const std::string& frame : frames)
        EXPECT_EQ("frame 24", frame);
}

TEST_F(RecorderPlugIns, PlugInsThatMakeNoWorkingRecorderRecordNothing)
{
    struct Case
    {
        std::string plugin;
        bool refuseOpen;
        std::string line; // empty: no error is logged
    };
    const Case cases[] = {
        {"test_recorder_no_create.dll", false,
         "** ERROR: CreateQuvaneScreenRecorder() not defined for " + bin() + "/libtest_recorder_no_create.so"},
        {"test_recorder_creates_nothing.dll", false,
         "** ERROR: Failed to create screen recorder: " + bin() + "/libtest_recorder_creates_nothing.so"},
        {"test_recorder.dll", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plugin);
        if (c.refuseOpen)
            setenv("QUV_TEST_RECORDER_REFUSE", "1", 1);
        osg::ref_ptr<QuvAVIRecorder> recorder = new QuvAVIRecorder(0);
        recorder->plugin = c.plugin;
        quvtest::NotifyCapture log;
        EXPECT_FALSE(recorder->start(_records.file("never.log"), 30.0f, 4, 2));
        if (c.line.empty())
        {
            for (const std::string& line : log.lines())
                EXPECT_EQ(std::string::npos, line.find("** ERROR")) << line;
        }
        else
            EXPECT_TRUE(log.hasLine(c.line));
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(nullptr, recorder->getRecorder());
        EXPECT_TRUE(quvtest::readFile(_records.file("never.log")).empty());
        unsetenv("QUV_TEST_RECORDER_REFUSE");
    }
}
