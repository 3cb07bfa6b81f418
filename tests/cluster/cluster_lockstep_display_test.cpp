// A script in step on a master and the two clients it starts itself, all on
// this machine: the three frame logs hold the same frames with the same time
// stamps and box matrices; a client killed midway is reported by name and
// the master goes on or ends as configured; a client follows two master
// threads that interleave.

#include "tests/support/FakeClusterMaster.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

struct FrameLog
{
    std::string header;              // "master -1 <pid>" or "client <index> <pid>"
    std::vector<std::string> frames; // one line a frame
};

// The frame logs the run left ("frames.<pid>"), by their header's role and index.
std::map<std::string, FrameLog> frameLogs(const ScriptRun& run)
{
    std::map<std::string, FrameLog> logs;
    DIR* dir = ::opendir(run.folder().c_str());
    if (!dir)
        return logs;
    while (const dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name.rfind("frames.", 0) != 0)
            continue;
        std::ifstream file(run.path(name));
        FrameLog log;
        std::getline(file, log.header);
        for (std::string line; std::getline(file, line);)
            log.frames.push_back(line);
        std::istringstream header(log.header);
        std::string role, index;
        header >> role >> index;
        logs[role + " " + index] = log;
    }
    ::closedir(dir);
    return logs;
}

long pidOf(const FrameLog& log)
{
    std::istringstream header(log.header);
    std::string role, index;
    long pid = 0;
    header >> role >> index >> pid;
    return pid;
}

int frameOf(const std::string& line) { return std::stoi(line.substr(0, line.find(' '))); }

ScriptRun& lockstepRun(ScriptRun& run, const std::string& extraConfig,
                       const std::string& clients = "localhost 127.0.0.1")
{
    const unsigned short port = quvtest::freePortBlock(6);
    run.config("quv.window.width = 64\nquv.window.height = 64\n"
               "quv.cluster.master.port = " + std::to_string(port) + "\n"
               "quv.cluster.master.clients = " + clients + "\n"
               // A frame wait, so a hang guard: the sanitizer builds draw a frame several times slower.
               "quv.cluster.sync_timeout = " + std::to_string(static_cast<int>(quvtest::hangGuard(2.0) * 1000)) + "\n"
               "quv.cluster.frame_log = frames.%p\n" + extraConfig);
    run.file("box.osgt", quvtest::readFile(ScriptRun::buildFile("samples/box.osgt")));
    return run;
}

// The frames of the log from the first to the last, each exactly once and in order.
void expectGapless(const FrameLog& log, int first, int last, const std::string& name)
{
    ASSERT_FALSE(log.frames.empty()) << name;
    std::vector<int> frames;
    for (const std::string& line : log.frames)
        frames.push_back(frameOf(line));
    for (std::size_t i = 1; i < frames.size(); ++i)
        ASSERT_EQ(frames[i - 1] + 1, frames[i]) << name << " after line " << i;
    EXPECT_LE(frames.front(), first) << name;
    EXPECT_GE(frames.back(), last) << name;
}

// The lines of both logs for the frames they share must be the same.
void expectSameFrames(const FrameLog& a, const FrameLog& b, int upTo, const std::string& name)
{
    std::map<int, std::string> lines;
    for (const std::string& line : a.frames)
        lines[frameOf(line)] = line;
    int compared = 0;
    for (const std::string& line : b.frames)
    {
        const int frame = frameOf(line);
        if (frame > upTo || !lines.count(frame))
            continue;
        ASSERT_EQ(lines[frame], line) << name << " at frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 50) << name;
}

// Every frame line holds nodes, and the box's matrix changes from frame to frame.
void expectMovingBox(const FrameLog& log)
{
    ASSERT_GT(log.frames.size(), 2u);
    auto nodes = [](const std::string& line) {
        std::size_t stamp = line.find(' ', line.find(' ') + 1);
        return stamp == std::string::npos ? std::string() : line.substr(stamp);
    };
    const std::string a = nodes(log.frames[log.frames.size() - 2]);
    const std::string b = nodes(log.frames.back());
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
}

bool noneRuns(const std::map<std::string, FrameLog>& logs)
{
    for (const auto& [name, log] : logs)
        if (::kill(static_cast<pid_t>(pidOf(log)), 0) == 0)
            return false;
    return true;
}

TEST(ClusterLockstep, MasterAndTwoClientsShowTheSameFrames)
{
    ScriptRun run("lockstep.py", ScriptRun::testFile("cluster/lockstep.py"));
    lockstepRun(run, "");
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find("Failed to sync frame")) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find("Sent ")) << result.err;

    std::map<std::string, FrameLog> logs = frameLogs(run);
    ASSERT_EQ(3u, logs.size()) << result.out << result.err;
    const FrameLog& master = logs["master -1"];
    // The update of frame 300 quits: frame 299 is the last one drawn.
    expectGapless(master, 2, 299, "master");
    expectMovingBox(master);
    for (const char* client : {"client 0", "client 1"})
    {
        expectGapless(logs[client], 2, 299, client);
        expectSameFrames(master, logs[client], 1000, client);
    }
    EXPECT_TRUE(quvtest::waitFor([&] { return noneRuns(logs); }, 5));
}

// The frame log of the client of that index, once it has one.
bool findClientLog(const ScriptRun& run, const std::string& index, FrameLog& log)
{
    std::map<std::string, FrameLog> logs = frameLogs(run);
    auto found = logs.find("client " + index);
    if (found == logs.end())
        return false;
    log = found->second;
    return true;
}

TEST(ClusterLockstep, AKilledClientIsReportedByNameAndTheMasterGoesOnOrEnds)
{
    struct Case
    {
        const char* config;
        bool goesOn;
    };
    const Case cases[] = {{"quv.cluster.master.abortOnLostConnection = 0\n", true}, {"", false}};
    for (const Case& c : cases)
    {
        ScriptRun run("lockstep.py", ScriptRun::testFile("cluster/lockstep.py"));
        lockstepRun(run, c.config);
        ASSERT_TRUE(run.start());
        // Client 1 is the one named "127.0.0.1"; it dies at frame 100.
        FrameLog victim;
        ASSERT_TRUE(quvtest::waitFor([&] {
            return findClientLog(run, "1", victim) && !victim.frames.empty() && frameOf(victim.frames.back()) >= 100;
        }, 120)) << run.err();
        ASSERT_EQ(0, ::kill(static_cast<pid_t>(pidOf(victim)), SIGKILL));
        const ChildResult result = run.wait();
        ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.err;
        std::map<std::string, FrameLog> logs = frameLogs(run);
        ASSERT_EQ(3u, logs.size()) << c.goesOn;
        if (c.goesOn)
        {
            EXPECT_NE(std::string::npos, result.err.find("** WARNING: Cluster master has lost connection to following "
                                                         "clients:\n            127.0.0.1\n"))
                << result.err;
            expectGapless(logs["master -1"], 2, 299, "master");
            expectGapless(logs["client 0"], 2, 299, "client 0");
            expectSameFrames(logs["master -1"], logs["client 0"], 1000, "client 0");
        }
        else
        {
            EXPECT_NE(std::string::npos, result.err.find("** ERROR: Quvane cluster has shutdown because the connection "
                                                         "to the following clients has been lost:\n          127.0.0.1\n"))
                << result.err;
            EXPECT_LT(frameOf(logs["master -1"].frames.back()), 299) << c.goesOn;
        }
        EXPECT_TRUE(quvtest::waitFor([&] { return noneRuns(logs); }, 5)) << c.goesOn;
    }
}

// The client repeats every record on one thread, while each master thread
// has a pending matrix of its own: the master forwards the fills again where
// another thread's came in between, and the client places each group where
// the master does.
TEST(ClusterLockstep, AClientFollowsTwoScriptThreadsThatInterleaveFillsAndReads)
{
    ScriptRun run("threads.py", ScriptRun::testFile("cluster/threads.py"));
    lockstepRun(run, "", "localhost");
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    ASSERT_NE(std::string::npos, result.out.find("both set\n")) << result.out << result.err;

    std::map<std::string, FrameLog> logs = frameLogs(run);
    ASSERT_EQ(2u, logs.size()) << result.err;
    const FrameLog& master = logs["master -1"];
    const FrameLog& client = logs["client 0"];
    ASSERT_FALSE(master.frames.empty());
    ASSERT_FALSE(client.frames.empty());
    const std::string& last = master.frames.back();
    EXPECT_NE(std::string::npos, last.find(" 1 0 1 2 3 1")) << last;
    EXPECT_NE(std::string::npos, last.find(" 1 0 4 5 6 1")) << last;
    bool compared = false;
    for (const std::string& line : client.frames)
        if (frameOf(line) == frameOf(last))
        {
            EXPECT_EQ(last, line);
            compared = true;
        }
    EXPECT_TRUE(compared) << "the client drew the master's last frame";
}

} // namespace
