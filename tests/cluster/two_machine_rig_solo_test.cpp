// The two-machine rig and the launch receiver: a packet from the client
// machine itself is ignored, the master machine's packet starts the client
// it names with the master's address, and the observer settings of the
// receiver's command line reach the client's block.

#include "cluster/QuvClusterLaunchPacket.h"
#include "platform/Encoding.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TwoMachineRig.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

std::string hexOf(const QuvClusterLaunchPacket& packet)
{
    unsigned char bytes[QuvClusterLaunchPacket::SIZE];
    packet.encode(bytes);
    std::string hex;
    char pair[3];
    for (unsigned char byte : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// Sends one datagram from inside a machine of the rig to UDP 6996 of the address.
bool sendFrom(const std::vector<std::string>& machine, const std::string& hex, const std::string& to)
{
    std::vector<std::string> arguments(machine.begin() + 1, machine.end());
    arguments.insert(arguments.end(),
                     {"/usr/bin/python3", "-c",
                      "import socket, sys\n"
                      "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                      "s.sendto(bytes.fromhex(sys.argv[1]), (sys.argv[2], 6996))\n",
                      hex, to});
    quvtest::TempDir output;
    quvtest::ChildProcess sender(machine.front(), arguments);
    return quvtest::ChildProcess::run(sender, output.path(), 20.0).exitCode == 0;
}

// The report of the client started with that report path, once complete
// ("<report>.<pid>", finished when "<report>.<pid>.done" exists); empty before.
std::string finishedReport(const std::string& folder, const std::string& prefix)
{
    std::string found;
    const std::string done = ".done";
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (dirent* entry = ::readdir(dir))
        {
            std::string name = entry->d_name;
            if (name.compare(0, prefix.size() + 1, prefix + ".") == 0 && name.size() > done.size() &&
                name.compare(name.size() - done.size(), done.size(), done) == 0)
                found = quvtest::readFile(folder + "/" + name.substr(0, name.size() - done.size()));
        }
        ::closedir(dir);
    }
    return found;
}

TEST(TwoMachineRig, LaunchReceiverStartsClientsOnlyForItsMaster)
{
    quvtest::TwoMachineRig rig;
    std::string reason;
    if (!rig.up(reason))
        GTEST_SKIP() << "cannot create network namespaces: " << reason;

    quvtest::TempDir reports;
    const std::string report = reports.file("client");
    const std::vector<std::string> inClient = rig.inClient();
    std::vector<std::string> arguments(inClient.begin() + 1, inClient.end());
    arguments.insert(arguments.end(),
                     {QUVTEST_LAUNCH_RECEIVER, "--master", quvtest::TwoMachineRig::kMasterAddress, "--runner",
                      QUVTEST_BLOCK_REPORTER, "--seconds", "60", "--observer", "--no-other-observers",
                      "--representation", "2"});
    quvtest::TempDir output;
    quvtest::ChildProcess receiver(inClient.front(), arguments);
    ASSERT_TRUE(receiver.start(output.path()));
    ASSERT_TRUE(quvtest::waitFor([&] { return receiver.out().find("listening") != std::string::npos; }))
        << receiver.err();

    QuvClusterLaunchPacket packet;
    packet.port = 9100;
    packet.flags = QuvClusterLaunchPacket::FLAG_SYNC | QuvClusterLaunchPacket::FLAG_64_BIT;
    packet.mask = 0x4; // client index 1
    packet.scriptPath = quv::toWide(report);
    packet.connectTimeout = 1000;
    packet.frameTimeout = 2000;
    packet.syncTimeout = 3000;
    const std::string hex = hexOf(packet);

    // The client machine's own address is not the master's.
    ASSERT_TRUE(sendFrom(rig.inClient(), hex, quvtest::TwoMachineRig::kClientAddress));
    ASSERT_TRUE(quvtest::waitFor([&] {
        return receiver.out().find("ignored launch packet from 10.231.107.2") != std::string::npos;
    })) << receiver.out();
    EXPECT_EQ("", finishedReport(reports.path(), "client"));

    ASSERT_TRUE(sendFrom(rig.inMaster(), hex, quvtest::TwoMachineRig::kClientAddress));
    ASSERT_TRUE(quvtest::waitFor([&] { return !finishedReport(reports.path(), "client").empty(); }))
        << receiver.out() << receiver.err();
    const std::string block = finishedReport(reports.path(), "client");
    EXPECT_NE(std::string::npos, block.find("flags 0x1405 port 9100 index 1 position 0 master 0ae76b01 "))
        << block;
    EXPECT_NE(std::string::npos, block.find("timeouts 1000 2000 3000")) << block;
    EXPECT_NE(std::string::npos, block.find("representation 2")) << block;

    reports.write("client.stop", "");
    quvtest::ChildResult result = receiver.wait(60.0);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("launch packet from 10.231.107.1")) << result.out;
}

} // namespace
