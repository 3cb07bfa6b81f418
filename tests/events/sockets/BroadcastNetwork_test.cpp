// A real broadcast, sent only inside a private network namespace that the
// test makes for itself (a user and network namespace with a veth pair and a
// default route), so nothing leaves the machine. The test program runs
// itself again in there; without permission to make the namespace the case
// is skipped.

#include "events/sockets/QuvBroadCast.h"
#include "events/sockets/QuvReceive.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kInsideVariable = "QUV_TEST_PRIVATE_NETWORK";
const int kSetupFailed = 77;

int runShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string selfPath()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

void sendAndReceiveABroadcast()
{
    QuvReceive receiver;
    char buffer[64];
    receiver.setPort(4950);
    receiver.setBuffer(buffer, sizeof(buffer));
    ASSERT_TRUE(receiver.init());
    QuvBroadCast sender; // aimed at 255.255.255.255 with permission by default
    sender.setPort(4950);
    ASSERT_TRUE(sender.init());
    ASSERT_EQ(0xFFFFFFFFu, sender.getAddress());
    ASSERT_TRUE(sender.send("everyone", 8)) << QuvSocket::GetLastErrorString();
    ASSERT_TRUE(receiver.canReceive(2000));
    ASSERT_EQ(8, receiver.receive());
    EXPECT_EQ("everyone", std::string(buffer, 8));
}

TEST(BroadCastInPrivateNetwork, ReachesAReceiverOnThePort)
{
    if (std::getenv(kInsideVariable))
    {
        sendAndReceiveABroadcast();
        return;
    }
    if (runShell("unshare -rn true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no permission to make a network namespace (unshare -rn)";
    const std::string setup = "ip link set lo up && ip link add quv0 type veth peer name quv1 && "
                              "ip addr add 10.77.0.1/24 dev quv0 && ip link set quv0 up && ip link set quv1 up && "
                              "ip route add default dev quv0";
    quvtest::ScopedVariable inside(kInsideVariable, "1");
    const std::string inner = "(" + setup + ") >/dev/null 2>&1 || exit " + std::to_string(kSetupFailed) +
                              "; exec \"$0\" --gtest_filter=BroadCastInPrivateNetwork.*";
    const int result = runShell("unshare -rn sh -c '" + inner + "' '" + selfPath() + "'");
    if (result == kSetupFailed)
        GTEST_SKIP() << "the private network could not be set up (ip link add ... type veth)";
    EXPECT_EQ(0, result) << "the broadcast did not arrive inside the private network";
}

} // namespace
