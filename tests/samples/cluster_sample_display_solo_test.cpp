// data/samples/cluster/cluster.py as a user runs it, with its own
// quvcore.cfg, a port block of the test's and frame logs added: the master
// starts its client on this machine, both draw the same frames in step, the
// master names its client and both end by themselves.

#include "tests/samples/SampleRun.h"
#include "tests/support/FakeClusterMaster.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using quvtest::ScriptRun;

// The frame lines of each log the run left ("frames.<pid>"), by the role in
// its first line ("master", "client").
std::map<std::string, std::vector<std::string>> frameLogs(const ScriptRun& run)
{
    std::map<std::string, std::vector<std::string>> logs;
    DIR* folder = ::opendir(run.path("cluster").c_str());
    if (!folder)
        return logs;
    while (const dirent* entry = ::readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.rfind("frames.", 0) != 0)
            continue;
        std::ifstream file(run.path("cluster/" + name));
        std::string header;
        std::getline(file, header);
        std::vector<std::string>& lines = logs[header.substr(0, header.find(' '))];
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
    }
    ::closedir(folder);
    return logs;
}

TEST(ClusterSample, TheMasterAndItsClientDrawTheSameFrames)
{
    const std::string samples = quvtest::samplesFolder();
    ScriptRun run("cluster/cluster.py", quvtest::readFile(samples + "/cluster/cluster.py"));
    run.file("cluster/quvcore.cfg", quvtest::readFile(samples + "/cluster/quvcore.cfg") +
                                        "quv.cluster.master.port = " + std::to_string(quvtest::freePortBlock(6)) +
                                        "\nquv.cluster.frame_log = frames.%p\n");
    run.file("box.osgt", quvtest::readFile(samples + "/box.osgt"));
    const quvtest::ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("client localhost\n")) << result.out;

    auto logs = frameLogs(run);
    ASSERT_EQ(1u, logs.count("master"));
    ASSERT_EQ(1u, logs.count("client"));
    // The client draws the master's frames: the same frame numbers, time
    // stamps and box matrices, line for line, for every frame both logged.
    const std::vector<std::string>& master = logs["master"];
    const std::vector<std::string>& client = logs["client"];
    ASSERT_LE(20u, client.size());
    const std::size_t shared = std::min(master.size(), client.size());
    for (std::size_t i = 0; i < shared; ++i)
        ASSERT_EQ(master[i], client[i]) << "frame line " << i;
    EXPECT_NE(master[0], master[shared - 1]) << "the box moves";
}

} // namespace
