// A real cluster client (the build's runner, started by the launcher) fed
// by a master made by hand over loopback: a stranger's connection is refused
// before any record; then resource lists and file records from a table try
// to write outside the client's cache. Each is refused with its error, the
// sentinel folder around the cache holds nothing else, no temporary file is
// left, and the one good file arrives with its time.

#include "cluster/ClusterClientLauncher.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterPorts.h"
#include "cluster/QuvClusterRecords.h"
#include "cluster/QuvClusterResourceList.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "tests/cluster/ResourceLists.h"
#include "tests/support/FakeClusterMaster.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string KEY = "89abcdef0123456789abcdef0123456789abcdef";
const std::uint64_t TIME = QuvClusterResourceList::fileTime(1500000000, 987654300);

class RunnerLauncher : public quv::ClusterClientLauncher
{
protected:
    std::string launcherPath() const override { return quvtest::ScriptRun::buildFile("bin/quvrun"); }
};

std::string recordBytes(int param1, int param2, const std::string& message, std::uint64_t time = 0)
{
    QuvCommandRecord record;
    record.command = 92;
    record.param1 = param1;
    record.param2 = param2;
    record.message = message.c_str();
    record.messageSize = static_cast<std::int32_t>(message.size());
    const std::uint32_t low = static_cast<std::uint32_t>(time);
    const std::uint32_t high = static_cast<std::uint32_t>(time >> 32);
    std::memcpy(&record.x, &low, sizeof low);
    std::memcpy(&record.y, &high, sizeof high);
    std::vector<unsigned char> out;
    appendCommandRecord(out, record, 0x2);
    return std::string(out.begin(), out.end());
}

// The payload of the next client message (a resource request), empty when none came.
std::string nextRequest(quvtest::FakeClusterMaster& master)
{
    std::string header = master.read(QuvClusterClientMessage::SIZE, 20000);
    if (header.size() != QuvClusterClientMessage::SIZE)
        return std::string();
    QuvClusterClientMessage message =
        QuvClusterClientMessage::decode(reinterpret_cast<const unsigned char*>(header.data()));
    if (message.kind != QuvClusterClientMessage::KIND_RESOURCE_REQUEST || message.length == 0)
        return std::string();
    return master.read(message.length, 20000);
}

TEST(ClusterResourceClient, WritesNothingAPeerNamesOutsideItsCache)
{
    if (!quvtest::PrivateXvfb::start())
        GTEST_SKIP() << "no X server";
    quvtest::TempDir sentinel;
    quvtest::TempDir outside;
    quvtest::TempDir output;
    const std::string cacheHome = sentinel.file("cache");
    const std::string keyFolder = cacheHome + "/Kelmiran/ClusterResource5/" + KEY;
    fs::create_directories(keyFolder);
    for (const std::string& folder : {cacheHome, cacheHome + "/Kelmiran", cacheHome + "/Kelmiran/ClusterResource5", keyFolder})
        ASSERT_EQ(0, ::chmod(folder.c_str(), 0700));
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), (keyFolder + "/link").c_str()));
    quvtest::ScopedVariable cache("XDG_CACHE_HOME", cacheHome.c_str());

    const unsigned short port = quvtest::freePortBlock(4);
    ASSERT_NE(0, port);
    QuvClusterLaunchPacket packet;
    packet.port = static_cast<std::int16_t>(port);
    packet.flags = QuvClusterLaunchPacket::FLAG_64_BIT;
    packet.mask = 0x2;
    packet.scriptPath = quv::toWide(sentinel.write("client.py", "print('not run')\n"));
    packet.connectTimeout = 20000;
    packet.frameTimeout = 20000;
    packet.syncTimeout = 2000;
    const int log = ::open(output.file("client.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(log, 0);
    RunnerLauncher launcher;
    launcher.redirectOutput(log, log);
    launcher.launch(packet, 0x7F000001, false);
    ::close(log);
    ASSERT_EQ(1u, launcher.clientProcesses().size());
    const long client = launcher.clientProcesses()[0];
    const std::uint16_t listen = QuvClusterPorts::forClient(port, 0, true).clientListen;

    quvtest::FakeClusterMaster stranger;
    ASSERT_TRUE(stranger.connect("127.0.0.2", listen, 20000));
    EXPECT_TRUE(stranger.closedByClient(10000));
    EXPECT_EQ("", stranger.read(1, 200));
    quvtest::FakeClusterMaster master;
    ASSERT_TRUE(master.connect("127.0.0.1", listen, 20000));
    ASSERT_EQ(QuvClusterClientInit::SIZE, master.read(QuvClusterClientInit::SIZE, 20000).size());

    const std::vector<std::pair<std::string, std::uint64_t>> listed = {
        {"..\\e.txt", 1}, {"a\\..\\..\\e.txt", 1}, {"\\e.txt", 1},       {"a/b", 1},         {"a\\\\b", 1},
        {"link\\x", 1},   {"big.txt", 3},          {"good.txt", 4},      {"sub\\deep.txt", 2},
    };
    for (const std::string& key : {std::string("../x"), std::string("/tmp/x"), KEY.substr(1),
                                   std::string("89ABCDEF0123456789ABCDEF0123456789ABCDEF")})
    {
        ASSERT_TRUE(master.send(recordBytes(2, 0, quvtest::resourceListText(key, listed, TIME))));
        const std::string request = nextRequest(master);
        EXPECT_NE(std::string::npos, request.find("\"files\" : []")) << key << ": " << request;
    }
    ASSERT_TRUE(master.send(recordBytes(2, 0, quvtest::resourceListText(KEY, listed, TIME))));
    const std::string request = nextRequest(master);
    for (const char* wanted : {"link\\\\x", "big.txt", "good.txt", "sub\\\\deep.txt"})
        EXPECT_NE(std::string::npos, request.find(wanted)) << wanted << ": " << request;
    EXPECT_EQ(std::string::npos, request.find("e.txt")) << request;

    struct Case
    {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> files = {
        {"..\\e.txt", "e"}, {"a\\..\\..\\e.txt", "e"}, {"\\e.txt", "e"}, {"a/b", "e"},       {"a\\\\b", "e"},
        {"never.txt", "e"}, {"link\\x", "e"},          {"big.txt", "four"}, {"good.txt", "good"},
    };
    std::string bytes;
    for (const Case& file : files)
        bytes += recordBytes(3, 1, file.name) + recordBytes(3, 2, file.bytes) + recordBytes(3, 3, "", TIME);
    // Records without an open file change nothing.
    bytes += recordBytes(3, 2, "stray") + recordBytes(3, 3, "", TIME);
    std::vector<unsigned char> quit;
    appendCommandRecord(quit, QuvClusterRecords::quit(), 0x2);
    bytes.append(quit.begin(), quit.end());
    ASSERT_TRUE(master.send(bytes));

    ASSERT_TRUE(quvtest::waitFor([&] { return quv::ipc::reapChild(client); }, 60.0))
        << quvtest::readFile(output.file("client.log"));
    const std::string text = quvtest::readFile(output.file("client.log"));
    for (const std::string& line : std::vector<std::string>{
             "** WARNING: Refused connection from 127.0.0.2",
             "** ERROR: Refusing resource list for folder '../x'", "** ERROR: Refusing resource list for folder '/tmp/x'",
          "** ERROR: Refusing resource list for folder '" + KEY.substr(1) + "'",
          "** ERROR: Refusing resource list for folder '89ABCDEF0123456789ABCDEF0123456789ABCDEF'",
          "** ERROR: Refusing resource file '..\\e.txt'", "** ERROR: Refusing resource file 'a\\..\\..\\e.txt'",
          "** ERROR: Refusing resource file '\\e.txt'", "** ERROR: Refusing resource file 'a/b'",
          "** ERROR: Refusing resource file 'a\\\\b'", "** ERROR: Refusing resource file 'never.txt'",
          "** ERROR: Failed to open file for syncing (link\\x)",
          "** ERROR: Resource file is larger than listed (big.txt)"})
        EXPECT_NE(std::string::npos, text.find(line + "\n")) << line << "\n" << text;

    EXPECT_TRUE(quvtest::everythingIn(outside.path()).empty());
    const std::string prefix = "cache/Kelmiran/ClusterResource5/" + KEY;
    EXPECT_EQ((std::vector<std::string>{"cache", "cache/Kelmiran", "cache/Kelmiran/ClusterResource5", prefix,
                                        prefix + "/good.txt", prefix + "/link", "client.py"}),
              quvtest::everythingIn(sentinel.path()));
    EXPECT_EQ("good", quvtest::readFile(keyFolder + "/good.txt"));
    struct stat info;
    ASSERT_EQ(0, ::stat((keyFolder + "/good.txt").c_str(), &info));
    EXPECT_EQ(TIME, QuvClusterResourceList::fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec));
}

} // namespace
