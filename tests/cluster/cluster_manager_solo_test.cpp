// The manager's start-up: which configuration it takes (the master's block
// only when it is sound, else the options), the second-master guard and a
// stale master block, options it refuses, and a client started without a
// block.

#include "cluster/PyClusterManager.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "core/Quv.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/SharedObjectPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

const auto* const env = quvtest::EngineEnvironment::install();

const char* const MASTER_BLOCK = "Quvane5_x64ClusterMasterSharedMem";

// A master block for one client far away (127.0.0.2) that never answers,
// with a short connect time-out.
std::unique_ptr<quv::ipc::SharedMemory> masterBlock(std::uint32_t masterPid, std::size_t size = QuvSharedBlockRecord::SIZE)
{
    quv::ipc::SharedMemoryOptions options;
    options.existing = quv::ipc::ExistingObject::Replace;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Always;
    auto block = quv::ipc::SharedMemory::open(MASTER_BLOCK, size, options);
    if (!block || size < QuvSharedBlockRecord::SIZE)
        return block;
    QuvSharedBlockRecord record;
    record.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_MASTER;
    record.clientCount = 1;
    record.clientAddresses[0] = 0x7F000002;
    record.clientNames[0] = u"far";
    record.port = 23456;
    record.connectTimeout = 200;
    record.masterPid = masterPid;
    record.encode(static_cast<unsigned char*>(block->data()));
    return block;
}

std::uint32_t masterPidOf(const quv::ipc::SharedMemory& block)
{
    return QuvSharedBlockRecord::decode(static_cast<const unsigned char*>(block.data())).masterPid;
}

bool startsMaster()
{
    bool started = PyClusterManager::instance().startup(0, "/scripts/w.py");
    PyClusterManager::instance().shutdown();
    return started;
}

TEST(ClusterManagerStartup, ALiveMasterRefusesASecondAndAStaleOneIsCleared)
{
    Quv::instance()->Option_Set("quv.cluster.master.clients", nullptr, false);
    {
        auto block = masterBlock(static_cast<std::uint32_t>(quv::ipc::currentProcessId()));
        ASSERT_NE(nullptr, block);
        quvtest::NotifyCapture log;
        EXPECT_FALSE(startsMaster());
        EXPECT_EQ(std::vector<std::string>({"** ERROR: A cluster master script is already running on this machine"}),
                  log.lines());
        EXPECT_EQ(quv::ipc::currentProcessId(), masterPidOf(*block));
    }
    {
        // No process has this id: the block is left from a master that crashed.
        auto block = masterBlock(99999999);
        ASSERT_NE(nullptr, block);
        quvtest::NotifyCapture log;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(startsMaster()); // its client never answers
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(log.hasLine("** ERROR: A cluster master script is already running on this machine"));
        EXPECT_TRUE(log.hasLine("** NOTIFY: Launching in cluster master mode. Waiting for 1 client(s) to connect."))
            << log.text();
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to establish connection with all clients")) << log.text();
        EXPECT_EQ(0u, masterPidOf(*block));
    }
    EXPECT_EQ(PyClusterManager::ROLE_NONE, PyClusterManager::instance().role());
}

TEST(ClusterManagerStartup, AShortBlockOrOneOfAnotherUserCountsAsAbsent)
{
    Quv::instance()->Option_Set("quv.cluster.master.clients", nullptr, false);
    {
        auto block = masterBlock(0, QuvSharedBlockRecord::SIZE - 1);
        ASSERT_NE(nullptr, block);
        quvtest::NotifyCapture log;
        EXPECT_FALSE(startsMaster());
        EXPECT_EQ(std::vector<std::string>(), log.lines());
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a block to another user";
    // A live master's block, but another user's: it is not ours to trust.
    auto block = masterBlock(static_cast<std::uint32_t>(quv::ipc::currentProcessId()));
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(0, ::chown(quvtest::sharedObjectPath(MASTER_BLOCK).c_str(), 65534, 65534));
    quvtest::NotifyCapture log;
    EXPECT_FALSE(startsMaster());
    EXPECT_EQ(std::vector<std::string>(), log.lines());
}

TEST(ClusterManagerStartup, OptionsItRefuse)
{
    struct Case
    {
        const char* clients;
        const char* port;
        std::string line;
    };
    const Case cases[] = {
        {"127.0.0.2", "32768", "** ERROR: quv.cluster.master.port option is out of range: 32768"},
        {"127.0.0.2", "70000", "** ERROR: quv.cluster.master.port option is out of range: 70000"},
        {"127.0.0.2 no.such.host.invalid", "8501",
         "** ERROR: quv.cluster.master.clients option contains invalid client address: \"no.such.host.invalid\""},
    };
    for (const Case& c : cases)
    {
        Quv::instance()->Option_Set("quv.cluster.master.clients", c.clients, false);
        Quv::instance()->Option_Set("quv.cluster.master.port", c.port, false);
        quvtest::NotifyCapture log;
        EXPECT_FALSE(startsMaster()) << c.line;
        EXPECT_EQ(std::vector<std::string>({c.line}), log.lines());
    }
    Quv::instance()->Option_Set("quv.cluster.master.clients", nullptr, false);
    Quv::instance()->Option_Set("quv.cluster.master.port", nullptr, false);
}

TEST(ClusterManagerStartup, AClientWithoutItsBlockEndsWithOneAndNoWord)
{
    quvtest::ScriptRun run("w.py", "print('script ran')\n");
    run.withoutDisplay().options({"-cluster_client"});
    const quvtest::ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(1, result)) << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("script ran"));
    EXPECT_EQ(std::string::npos, result.out.find("luster")) << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("luster")) << result.err;
}

} // namespace
