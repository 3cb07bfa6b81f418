// The client launcher with a stand-in client program that reports the
// shared block it finds: what each started client is told, the second
// launch, clients ended on request, and blocks left by dead processes.

#include "cluster/ClusterClientLauncher.h"
#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "events/sockets/QuvSocket.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class ReportingLauncher : public quv::ClusterClientLauncher
{
public:
    std::vector<std::string> lines;

protected:
    void output(const std::string& line) override { lines.push_back(line); }
    std::string launcherPath() const override { return QUVTEST_BLOCK_REPORTER; }
};

QuvClusterLaunchPacket packet(std::uint64_t mask, const std::string& report)
{
    QuvClusterLaunchPacket p;
    p.port = 9100;
    p.flags = QuvClusterLaunchPacket::FLAG_SYNC | QuvClusterLaunchPacket::FLAG_GPU_SYNC |
              QuvClusterLaunchPacket::FLAG_RESOURCE_SYNC | QuvClusterLaunchPacket::FLAG_64_BIT;
    p.mask = mask;
    p.scriptPath = std::u16string(report.begin(), report.end());
    p.computerName = u"head";
    p.connectTimeout = 1000;
    p.frameTimeout = 2000;
    p.syncTimeout = 3000;
    p.version = "5.4";
    return p;
}

// The report of that client, once it is complete.
std::string reportOf(const std::string& report, long pid)
{
    const std::string path = report + "." + std::to_string(pid);
    if (!quvtest::waitFor([&] { return std::ifstream(path + ".done").good(); }, 20))
        return "no report";
    return quvtest::readFile(path);
}

// Stops the reporting clients and collects them.
void stopClients(const std::string& report, const std::vector<long>& pids)
{
    std::ofstream(report + ".stop").close();
    for (long pid : pids)
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
}

std::unique_ptr<quv::ipc::SharedMemory> openBlock(long pid)
{
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    return quv::ipc::SharedMemory::open(QuvSharedBlockRecord::clientBlockName(pid), QuvSharedBlockRecord::SIZE,
                                        options);
}

TEST(ClusterClientLauncher, EachClientFindsItsBlockAndASecondLaunchStartsNothing)
{
    quvtest::TempDir folder;
    const std::string report = folder.path() + "/report";
    std::vector<long> pids;
    {
        ReportingLauncher launcher;
        launcher.launch(packet((1u << 2) | (1u << 5), report), 0x7F000001, true);
        pids = launcher.clientProcesses();
        ASSERT_EQ(2u, pids.size());
        EXPECT_EQ("argument -cluster_client\nflags 0x25 port 9100 index 1 position 0 master 7f000001 name head "
                  "timeouts 1000 2000 3000 process self observer  representation 1 mode 600\n",
                  reportOf(report, pids[0]));
        EXPECT_EQ("argument -cluster_client\nflags 0x25 port 9100 index 4 position 1 master 7f000001 name head "
                  "timeouts 1000 2000 3000 process self observer  representation 1 mode 600\n",
                  reportOf(report, pids[1]));

        launcher.launch(packet(1u << 1, report), 0x7F000001, true);
        EXPECT_EQ(std::vector<std::string>(
                      {"** Launch command was received while already running a cluster, ignoring message\r\n"}),
                  launcher.lines);
        EXPECT_EQ(pids, launcher.clientProcesses());
        stopClients(report, pids);
    }
    // The launcher's end removed the blocks' names.
    for (long pid : pids)
        EXPECT_EQ(nullptr, openBlock(pid)) << pid;
}

TEST(ClusterClientLauncher, FlaggedClientsAreEndedBeforeTheNextLaunch)
{
    quvtest::TempDir folder;
    const std::string report = folder.path() + "/report";
    ReportingLauncher launcher;
    launcher.launch(packet(1u << 1, report), 0x7F000001, true);
    std::vector<long> first = launcher.clientProcesses();
    ASSERT_EQ(1u, first.size());
    ASSERT_NE("no report", reportOf(report, first[0]));
    {
        auto block = openBlock(first[0]);
        ASSERT_NE(nullptr, block);
        unsigned char* bytes = static_cast<unsigned char*>(block->data());
        quv::wire::putU32(bytes + QuvSharedBlockRecord::OFFSET_FLAGS,
                          quv::wire::getU32(bytes + QuvSharedBlockRecord::OFFSET_FLAGS) |
                              QuvSharedBlockRecord::FLAG_TERMINATE);
    }
    launcher.launch(packet(1u << 3, report), 0x7F000001, true);
    EXPECT_EQ(std::vector<std::string>({"** Cluster client process was forcefully terminated\r\n"}), launcher.lines);
    EXPECT_FALSE(quv::ipc::processExists(first[0]));
    std::vector<long> second = launcher.clientProcesses();
    ASSERT_EQ(1u, second.size());
    EXPECT_NE(first[0], second[0]);
    EXPECT_NE(std::string::npos, reportOf(report, second[0]).find(" index 2 position 0 "));
    stopClients(report, second);
}

TEST(ClusterClientLauncher, BlocksOfDeadProcessesAreRemovedAtTheStart)
{
    // An id above the system's largest belongs to no process.
    const long dead = 99999999;
    quv::ipc::SharedMemoryOptions options;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    ASSERT_NE(nullptr, quv::ipc::SharedMemory::open(QuvSharedBlockRecord::clientBlockName(dead),
                                                    QuvSharedBlockRecord::SIZE, options));
    const long alive = quv::ipc::currentProcessId();
    auto own = quv::ipc::SharedMemory::open(QuvSharedBlockRecord::clientBlockName(alive), QuvSharedBlockRecord::SIZE);
    ASSERT_NE(nullptr, own);
    ReportingLauncher launcher;
    EXPECT_EQ(nullptr, openBlock(dead));
    EXPECT_NE(nullptr, openBlock(alive));
}

TEST(ClusterClientLauncher, AHeldChildNeverReleasedRunsNothing)
{
    quvtest::TempDir folder;
    const std::string report = folder.path() + "/report";
    long pid = 0;
    {
        int error = 0;
        auto held = quv::ipc::HeldProcess::start(QUVTEST_BLOCK_REPORTER, {"reporter", "-cluster_client", report}, -1,
                                                 -1, error);
        ASSERT_NE(nullptr, held);
        pid = held->pid();
    }
    EXPECT_FALSE(quv::ipc::processExists(pid));
    EXPECT_FALSE(std::ifstream(report + "." + std::to_string(pid)).good());
}

} // namespace
