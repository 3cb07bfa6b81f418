// The profiler link against the stand-in tool in a child process: the record
// queue, the pause loop driven by messages, and what the link does when the
// tool misbehaves, hangs or dies.

#include "platform/Thread.h"
#include "render/profiler/QuvProfilerClient.h"
#include "tests/render/profiler/FakeProfilerTool.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/SharedObjectPath.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sharedObjectExists(const std::string& name)
{
    struct stat info;
    return ::stat(quvtest::sharedObjectPath(name).c_str(), &info) == 0;
}

// Answers the pause like the engine would, with made-up JSON texts.
class RecordingPause : public quv::profiler_client::PauseCallback
{
public:
    void paused(quv::profiler_client* link) override
    {
        calls.push_back("paused");
        link->sendFrameJson("{\"call_count\": 5}");
    }
    void selectionChanged(quv::profiler_client* link, std::uint64_t call) override
    {
        calls.push_back("selected " + std::to_string(call));
        link->sendSelectionJson("{\"call_count\": " + std::to_string(call) + "}");
    }
    std::vector<std::string> calls;
};

class ProfilerLinkTest : public ::testing::Test
{
protected:
    // Starts the tool for this process with the commands and connects to it.
    void connect(const std::vector<std::string>& commands)
    {
        tool = quvtest::startFakeProfilerTool(output.path(), ::getpid(), commands);
        ASSERT_TRUE(tool);
        link = quv::profiler_client::create(::getpid(), 20000);
        ASSERT_TRUE(link.valid()) << tool->err();
    }
    bool toolSaid(const std::string& line)
    {
        return quvtest::waitFor([&] { return tool->out().find(line + "\n") != std::string::npos; });
    }
    void TearDown() override
    {
        link = nullptr;
        // Tools that would go on sleeping are ended here.
        if (tool)
            tool->wait(0.0);
        const std::string name = quv::profiler::sharedMemoryName(::getpid());
        EXPECT_FALSE(sharedObjectExists(name));
        EXPECT_FALSE(sharedObjectExists(name + "_MUTEX"));
    }

    quvtest::TempDir runtime;
    quvtest::ScopedVariable variable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
    quvtest::TempDir output;
    std::unique_ptr<quvtest::ChildProcess> tool;
    osg::ref_ptr<quv::profiler_client> link;
};

std::vector<char> recordNumbered(int frame)
{
    std::vector<char> record(168, 0);
    std::memcpy(record.data(), &frame, sizeof(frame));
    return record;
}

TEST_F(ProfilerLinkTest, WithoutAToolNoLinkIsMadeAndNothingIsLeft)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nullptr, quv::profiler_client::create(::getpid(), 300));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(ProfilerLinkTest, RecordsQueueInOrderAndAFullQueueDropsTheRest)
{
    connect({"serve", "drain:3", "sleep:60000"});
    EXPECT_EQ(0u, link->shared()->count);
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_TRUE(link->addFrameRecord(recordNumbered(frame).data()));
    ASSERT_TRUE(toolSaid("drained 3"));
    const std::string records = quvtest::readFile(output.file("records.bin"));
    ASSERT_EQ(3u * 168u, records.size());
    for (int frame = 1; frame <= 3; ++frame)
    {
        int number = 0;
        std::memcpy(&number, records.data() + (frame - 1) * 168, sizeof(number));
        EXPECT_EQ(frame, number);
    }

    // Nobody empties the queue now.
    for (int frame = 0; frame < 300; ++frame)
        ASSERT_TRUE(link->addFrameRecord(recordNumbered(frame).data()));
    EXPECT_FALSE(link->addFrameRecord(recordNumbered(300).data()));
    EXPECT_EQ(300u, link->shared()->count);
}

TEST_F(ProfilerLinkTest, MessagesDriveThePauseLoop)
{
    connect({"serve", "send:7:i32:5", "send:5:u64:9", "send:42:u64:1", "send:3", "expect:1", "expect:10",
             "send:5:u64:2", "expect:11", "send:6:i32:4", "expect:11", "send:4", "expect:2"});
    ASSERT_TRUE(quvtest::waitFor([&] { return link->isPausedRequested(); }));
    EXPECT_EQ(5, link->viewFlags());
    // A selection outside the pause and an unknown type are ignored.
    EXPECT_EQ(0u, link->selectedCall());
    RecordingPause pause;
    link->checkPaused(&pause);
    EXPECT_FALSE(link->inPause());
    EXPECT_EQ((std::vector<std::string>{"paused", "selected 2", "selected 2"}), pause.calls);
    ASSERT_TRUE(toolSaid("done"));
    EXPECT_EQ("message 1 0\nmessage 10 18\nmessage 11 18\nmessage 11 18\nmessage 2 0\ndone\n", tool->out());
    EXPECT_EQ(std::string("{\"call_count\": 5}", 18), quvtest::readFile(output.file("message-2-10.txt")));
    EXPECT_EQ(std::string("{\"call_count\": 2}", 18), quvtest::readFile(output.file("message-3-11.txt")));
    // Outside a pause nothing is sent.
    EXPECT_FALSE(link->sendFrameJson("{}"));
    EXPECT_EQ(4, link->viewMode());
}

TEST_F(ProfilerLinkTest, AToolThatDiesDuringAPauseEndsThePauseAndTheReader)
{
    connect({"serve", "send:7:i32:5", "send:3", "expect:1", "die"});
    ASSERT_TRUE(quvtest::waitFor([&] { return link->isPausedRequested(); }));
    EXPECT_EQ(5, link->viewFlags());
    link->checkPaused(nullptr);
    EXPECT_TRUE(quvtest::waitFor([&] { return !link->isConnected() && link->viewFlags() == 0; }));
    EXPECT_FALSE(link->isPausedRequested());
    // Records keep being queued.
    EXPECT_TRUE(link->addFrameRecord(recordNumbered(1).data()));
}

TEST_F(ProfilerLinkTest, AToolThatHoldsTheMutexCannotStopTheFrames)
{
    connect({"serve", "hold-mutex", "sleep:60000"});
    ASSERT_TRUE(toolSaid("held"));
    // Hung holder: the record is dropped after a short wait.
    EXPECT_FALSE(link->addFrameRecord(recordNumbered(1).data()));
    // A holder that died (killed): the mutex comes back.
    tool->wait(0.0);
    EXPECT_TRUE(link->addFrameRecord(recordNumbered(2).data()));
    EXPECT_EQ(1u, link->shared()->count);
}

// The tool reads end of file at once: a link left open would never answer
// the pause it asks for next.
TEST_F(ProfilerLinkTest, AHugeAnnouncedPayloadClosesTheLinkWithoutAllocating)
{
    const std::int64_t before = quv::platform::processMemoryBytes();
    connect({"serve", "header:7:1099511627776", "eof"});
    ASSERT_TRUE(quvtest::waitFor([&] { return !link->isConnected(); }));
    EXPECT_LT(quv::platform::processMemoryBytes() - before, std::int64_t(64) << 20);
    EXPECT_EQ(0, link->viewFlags());
    EXPECT_TRUE(link->payload().empty());
    EXPECT_TRUE(toolSaid("end of file")) << tool->out();
}

// The reader ends the link while the frame loop's thread is inside a write:
// the write ends at once (not after its five seconds), and the tool still
// reads to the end.
TEST_F(ProfilerLinkTest, AHugePayloadAnnouncedDuringAWriteEndsTheWrite)
{
    connect({"serve", "sleep:500", "header:7:1099511627776", "eof"});
    const std::string large(8 << 20, 'j');
    EXPECT_FALSE(link->sendText(10, large));
    EXPECT_TRUE(toolSaid("end of file")) << tool->out();
}

// Once the write gave up, the tool that reads again finds what was written
// and then the end of the link.
TEST_F(ProfilerLinkTest, AToolThatStopsReadingClosesTheLinkAfterFiveSeconds)
{
    connect({"serve", "sleep:10000", "eof"});
    const std::string large(8 << 20, 'j');
    EXPECT_FALSE(link->sendText(10, large));
    EXPECT_FALSE(link->isConnected());
    EXPECT_TRUE(toolSaid("end of file")) << tool->out();
}

} // namespace
