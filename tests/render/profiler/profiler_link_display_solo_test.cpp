// The profiler link inside the running engine: one record per frame with the
// frame's statistics at the tool's offsets, a pause served inside the frame
// start, and profiling left off when no tool answers.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvRenderStats.h"
#include "render/QuvScene.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvProfilerClient.h"
#include "tests/render/CullWatch.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/render/profiler/FakeProfilerTool.h"
#include "tests/render/profiler/ProfiledFrame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

quv::profiler_client* link() { return static_cast<quv::profiler_client*>(QuvEngineState::get().profilerLink.get()); }

template <class T>
T at(const std::uint8_t* record, std::size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

template <class T>
std::int64_t filled(const QuvIDTable<T>& table)
{
    std::int64_t count = 0;
    table.forEach([&count](int, T*) { ++count; });
    return count;
}

class ProfilerLinkEngine : public quvtest::RunningWindowTest
{
protected:
    void startTool(const std::vector<std::string>& commands)
    {
        tool = quvtest::startFakeProfilerTool(output.path(), ::getpid(), commands);
        ASSERT_TRUE(tool);
    }
    void TearDown() override
    {
        if (started())
            engine().Profiler_SetEnabled(false);
        // A tool that would go on sleeping is ended here.
        if (tool)
            tool->wait(0.0);
    }

    quvtest::TempDir output;
    std::unique_ptr<quvtest::ChildProcess> tool;
};

TEST_F(ProfilerLinkEngine, EveryFrameQueuesItsStatistics)
{
    if (!started())
        return;
    quvtest::addModel(engine(), quvtest::flatQuad(-1, 0, 1, 2, -5, osg::Vec4(1, 0, 0, 1)), 0, -1);
    startTool({"serve", "sleep:60000"});
    engine().Profiler_SetEnabled(true);
    ASSERT_TRUE(engine().Profiler_GetEnabled());
    EXPECT_TRUE(engine().Stats_GetEnabled());
    for (int i = 0; i < 3; ++i)
        quvtest::frame(engine());

    const quv::ProfilerSharedBlock* block = link()->shared();
    std::uint64_t count = block->count;
    for (int i = 0; i < 4; ++i)
    {
        quvtest::frame(engine());
        EXPECT_EQ(count + 1, block->count);
        count = block->count;
        const std::uint8_t* record = block->records[count - 1];
        QuvRenderStats stats;
        engine().Stats_GetRenderStats(stats);
        EXPECT_EQ(engine().Frame_GetNumber() - 1, at<std::int32_t>(record, 0));
        EXPECT_EQ(stats.processMemoryMB, at<std::int64_t>(record, 8));
        EXPECT_EQ(stats.gpuMemoryMB, at<std::int64_t>(record, 16));
        EXPECT_EQ(stats.primitives, at<std::int64_t>(record, 32));
        EXPECT_EQ(stats.drawables, at<std::int64_t>(record, 40));
        EXPECT_GT(at<std::int64_t>(record, 40), 0);
        EXPECT_EQ(stats.frameTime, at<double>(record, 56));
        EXPECT_EQ(stats.updateTime, at<double>(record, 64));
        EXPECT_EQ(stats.cullTime, at<double>(record, 72));
        EXPECT_EQ(stats.drawTime, at<double>(record, 80));
        EXPECT_EQ(stats.swapTime, at<double>(record, 88));
        EXPECT_EQ(stats.gpuTime, at<double>(record, 96));
        EXPECT_EQ(stats.composerTime, at<double>(record, 120));
        EXPECT_GE(at<std::int64_t>(record, 128), 1);
        EXPECT_EQ(filled(QuvEngineState::get().context().nodes), at<std::int64_t>(record, 136));
        EXPECT_GE(at<std::int64_t>(record, 136), 1);
        EXPECT_EQ(filled(QuvEngineState::get().context().windows), at<std::int64_t>(record, 160));
    }
    const std::int32_t last = at<std::int32_t>(block->records[count - 1], 0);
    EXPECT_EQ(last - 1, at<std::int32_t>(block->records[count - 2], 0));

    // Script times are summed per record and then cleared.
    engine().Profiler_AddScriptTotalTime(0.25);
    engine().Profiler_AddScriptTotalTime(0.5);
    engine().Profiler_AddScriptActualTime(0.125);
    engine().Profiler_SetScriptMemory(4096);
    quvtest::frame(engine());
    quvtest::frame(engine());
    count = block->count;
    EXPECT_EQ(0.75, at<double>(block->records[count - 2], 104));
    EXPECT_EQ(0.125, at<double>(block->records[count - 2], 112));
    EXPECT_EQ(0.0, at<double>(block->records[count - 1], 104));
    EXPECT_EQ(4096u, at<std::uint64_t>(block->records[count - 1], 24));
}

TEST_F(ProfilerLinkEngine, APauseHoldsTheFrameStartUntilTheToolResumes)
{
    if (!started())
        return;
    startTool({"serve", "send:3", "expect:1", "sleep:3000", "send:4", "expect:2"});
    engine().Profiler_SetEnabled(true);
    ASSERT_TRUE(engine().Profiler_GetEnabled());
    quvtest::frame(engine());
    ASSERT_TRUE(quvtest::waitFor([] { return link()->isPausedRequested(); }));
    const int before = engine().Frame_GetNumber();
    const double stamp = engine().Frame_GetTimeStamp();
    quvtest::frame(engine()); // returns once the tool resumed
    EXPECT_EQ(before + 1, engine().Frame_GetNumber());
    EXPECT_FALSE(link()->inPause());
    // The paused time counts neither as simulation time nor as frame time.
    EXPECT_LT(engine().Frame_GetTimeStamp() - stamp, 2.0);
    QuvRenderStats stats;
    quvtest::frame(engine());
    engine().Stats_GetRenderStats(stats);
    EXPECT_LT(stats.frameTime, 2.0);
    EXPECT_EQ(0, tool->wait(30.0).exitCode);
    // With the hooks installed the paused frame's JSON follows the pause notice.
    EXPECT_TRUE(quvtest::inOrder(tool->out(), {"message 1 0\n", "message 10 ", "message 2 0\n", "done\n"}))
        << tool->out();
    const Json::Value frame = quvtest::parseJson(quvtest::readFile(output.file("message-2-10.txt")));
    EXPECT_EQ(1u, frame["call_count"].asUInt64()) << frame.toStyledString(); // the window's clear
}

// Script threads run while the engine waits for the tool, but a paused frame
// is drawn, and the statistics switched, only while they are held out: one
// let in then could change what the draw walks.
TEST_F(ProfilerLinkEngine, ScriptThreadsRunDuringAPauseButNotWhileItsFramesAreDrawn)
{
    if (!started())
        return;
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    osg::ref_ptr<quvtest::CullWatch> watch = new quvtest::CullWatch(*others);
    osg::ref_ptr<osg::Group> probe = new osg::Group;
    probe->setCullCallback(watch.get());
    QuvEngineState::get().context().scenes.get(0)->GetSceneRoot()->addChild(probe.get());
    QuvWindow* window = QuvEngineState::get().context().windows.get(0);
    std::vector<bool> statisticsSeen;
    auto noteStatistics = [&] {
        if (link()->isPausedRequested())
            statisticsSeen.push_back(window->GetComputeStats());
    };
    others->atOpen = noteStatistics;
    others->atClose = noteStatistics;
    startTool({"serve", "send:3", "expect:1", "expect:10", "send:5:u64:1", "expect:11", "sleep:500", "send:4",
               "expect:2"});
    engine().Profiler_SetEnabled(true);
    ASSERT_TRUE(engine().Profiler_GetEnabled());
    quvtest::frame(engine());
    ASSERT_TRUE(quvtest::waitFor([] { return link()->isPausedRequested(); }));
    const int culledBefore = watch->culled;
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        quvtest::frame(engine()); // returns once the tool resumed
    }
    QuvEngineState::get().context().scenes.get(0)->GetSceneRoot()->removeChild(probe.get());
    EXPECT_EQ(0, tool->wait(30.0).exitCode) << tool->out();
    EXPECT_GE(watch->culled, culledBefore + 3) << "the paused frame, the selection and the next frame";
    EXPECT_EQ(0, watch->culledWithOthersIn);
    EXPECT_GE(others->brackets, 2) << "script threads run while the tool holds the pause";
    ASSERT_FALSE(statisticsSeen.empty());
    EXPECT_EQ(std::vector<bool>(statisticsSeen.size(), false), statisticsSeen);
    EXPECT_TRUE(window->GetComputeStats());
}

TEST_F(ProfilerLinkEngine, WithoutAToolProfilingStaysOff)
{
    if (!started())
        return;
    const auto start = std::chrono::steady_clock::now();
    engine().Profiler_SetEnabled(true);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(engine().Profiler_GetEnabled());
    EXPECT_FALSE(engine().Stats_GetEnabled());
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, mapped.find("libquvhook"));
}

} // namespace
