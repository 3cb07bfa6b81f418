// The UDP classes on loopback: address and error helpers, QuvBroadCast,
// QuvReceive and QuvMultiCast, copies and moves. Senders bind 127.0.0.2 or
// .3 so that a receiver can tell them apart.

#include "events/sockets/QuvBroadCast.h"
#include "events/sockets/QuvMultiCast.h"
#include "events/sockets/QuvReceive.h"
#include "platform/net/NetError.h"
#include "tests/events/sockets/SocketTestSupport.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using quv::net::SocketKind;
using quvtest::ip;
using quvtest::PlainSocket;

// A receiver on 127.0.0.x:port with its own buffer.
struct Receiver
{
    Receiver(const char* address, unsigned short port, bool blocking = true)
    {
        socket.setLocalAddress(ip(address));
        socket.setPort(port);
        socket.setBlock(blocking);
        socket.setBuffer(buffer, sizeof(buffer));
    }
    // The next datagram within about two seconds; empty when none came.
    std::string next()
    {
        if (!socket.canReceive(2000))
            return std::string();
        const int got = socket.receive();
        return got < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(got));
    }
    QuvReceive socket;
    char buffer[256];
};

int broadcastOption(quv::net::SocketHandle socket)
{
    int value = -1;
    EXPECT_TRUE(quv::net::getOption(socket, quv::net::SocketOption::Broadcast, value));
    return value;
}

TEST(SocketHelpers, AddressTextAndErrorNames)
{
    const unsigned char bytes[4] = {10, 1, 2, 3};
    std::uint32_t address = 0;
    std::memcpy(&address, bytes, 4);
    EXPECT_EQ("10.1.2.3", QuvSocket::GetAddressString(address));
    EXPECT_EQ(L"10.1.2.3", QuvSocket::GetAddressStringW(address));

    const std::vector<std::pair<int, std::string>> names{
        {10060, "WSAETIMEDOUT"}, {10035, "WSAEWOULDBLOCK"}, {10040, "WSAEMSGSIZE"}, {10093, "WSANOTINITIALISED"},
        {1, "UNKNOWN"},          {0, "UNKNOWN"},            {10061, "UNKNOWN"},     {10048, "UNKNOWN"}};
    for (const auto& entry : names)
        EXPECT_EQ(entry.second, QuvSocket::GetErrorString(entry.first)) << entry.first;
}

// Counts the names that reach the resolver and answers two addresses, the
// first twice, for every name.
int g_lookups = 0;
bool countingLookup(const char*, std::vector<std::uint32_t>& addresses)
{
    ++g_lookups;
    addresses = {ip("10.9.9.1"), ip("10.9.9.2"), ip("10.9.9.1")};
    return true;
}

TEST(SocketHelpers, DottedTextNeedsNoLookupAndNamesAreLookedUpOnce)
{
    g_lookups = 0;
    const quv::net::LookupFunction previous = quv::net::setLookupFunction(&countingLookup);
    std::vector<std::uint32_t> addresses{1, 2, 3};
    EXPECT_TRUE(QuvSocket::GetAddressListFromName("10.1.2.3", addresses));
    EXPECT_EQ(std::vector<std::uint32_t>{ip("10.1.2.3")}, addresses);
    EXPECT_EQ(ip("10.1.2.3"), QuvSocket::GetAddressFromName("10.1.2.3"));
    EXPECT_EQ(0, g_lookups);

    EXPECT_TRUE(QuvSocket::GetAddressListFromName("somehost", addresses));
    EXPECT_EQ((std::vector<std::uint32_t>{ip("10.9.9.1"), ip("10.9.9.2")}), addresses);
    EXPECT_EQ(ip("10.9.9.1"), QuvSocket::GetAddressFromName("somehost"));
    EXPECT_EQ(2, g_lookups);
    quv::net::setLookupFunction(previous);

    EXPECT_FALSE(QuvSocket::GetAddressListFromName("no-such-host.invalid", addresses));
    EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(0u, QuvSocket::GetAddressFromName(nullptr));
}

TEST(SocketHelpers, HostNameIsTheEnvironmentsComputerNameFirst)
{
    {
        quvtest::ScopedVariable named("COMPUTERNAME", "PC7");
        EXPECT_EQ("PC7", QuvSocket::GetHostName());
    }
    quvtest::ScopedVariable unnamed("COMPUTERNAME", nullptr);
    EXPECT_EQ(quv::net::hostName(), QuvSocket::GetHostName());
}

TEST(BroadCast, ReachesAReceiverThatReportsTheSender)
{
    Receiver receiver("127.0.0.1", quvtest::freePort(SocketKind::Datagram));
    ASSERT_TRUE(receiver.socket.init());
    QuvBroadCast sender;
    sender.setLocalAddress(ip("127.0.0.2"));
    ASSERT_TRUE(sender.setAddress("127.0.0.1", false));
    sender.setPort(receiver.socket.getPort());
    ASSERT_TRUE(sender.init());
    ASSERT_TRUE(sender.send("hello", 5));
    EXPECT_EQ("hello", receiver.next());
    EXPECT_EQ(ip("127.0.0.2"), receiver.socket.getRecvAddress());

    char stored[] = "stored buffer";
    sender.setBuffer(stored, 6);
    ASSERT_TRUE(sender.send());
    EXPECT_EQ("stored", receiver.next());
}

TEST(BroadCast, SetAddressChoosesDestinationAndPermission)
{
    for (const quvtest::AimCase& c : quvtest::aimCases())
    {
        const std::string label = c.host ? c.host : "null";
        // Set before the socket exists (applied by init) and after (applied at once).
        QuvBroadCast before;
        ASSERT_TRUE(before.setAddress(c.host, c.broadcast)) << label;
        ASSERT_TRUE(before.init()) << label;
        EXPECT_EQ(ip(c.destination), before.getAddress()) << label;
        EXPECT_EQ(c.permission, broadcastOption(before.getHandle())) << label;

        QuvBroadCast after;
        ASSERT_TRUE(after.init()) << label;
        ASSERT_TRUE(after.setAddress(c.host, c.broadcast)) << label;
        EXPECT_EQ(ip(c.destination), after.getAddress()) << label;
        EXPECT_EQ(c.permission, broadcastOption(after.getHandle())) << label;
    }

    QuvBroadCast unknown;
    unknown.setAddress(ip("127.0.0.5"), false);
    EXPECT_FALSE(unknown.setAddress("no-such-host.invalid", true));
    EXPECT_EQ(ip("127.0.0.5"), unknown.getAddress());
}

TEST(Receive, NonBlockingWithNothingWaitingAnswersAtOnce)
{
    Receiver receiver("127.0.0.1", quvtest::freePort(SocketKind::Datagram), false);
    ASSERT_TRUE(receiver.socket.init());
    EXPECT_FALSE(receiver.socket.canReceive(0));
    EXPECT_EQ(-1, receiver.socket.receive());
    EXPECT_EQ(10035, QuvSocket::GetLastError());
    EXPECT_EQ("WSAEWOULDBLOCK", QuvSocket::GetLastErrorString());
}

TEST(Receive, ADatagramLargerThanTheBufferIsDroppedWhole)
{
    Receiver receiver("127.0.0.1", quvtest::freePort(SocketKind::Datagram), false);
    receiver.socket.setBuffer(receiver.buffer, 16);
    ASSERT_TRUE(receiver.socket.init());
    PlainSocket sender(SocketKind::Datagram);
    ASSERT_TRUE(sender.sendTo(std::string(32, 'x'), "127.0.0.1", receiver.socket.getPort()));
    ASSERT_TRUE(sender.sendTo("small", "127.0.0.1", receiver.socket.getPort()));
    ASSERT_TRUE(receiver.socket.canReceive(2000));
    EXPECT_EQ(-1, receiver.socket.receive());
    EXPECT_EQ(10040, QuvSocket::GetLastError());
    EXPECT_EQ(32u, receiver.socket.getDroppedSize());
    EXPECT_EQ("small", receiver.next());
    // Exactly the buffer's size still fits.
    ASSERT_TRUE(sender.sendTo(std::string(16, 'y'), "127.0.0.1", receiver.socket.getPort()));
    EXPECT_EQ(std::string(16, 'y'), receiver.next());
}

TEST(Receive, ABindFailureClosesAndReportsTheLine)
{
    PlainSocket holder(SocketKind::Datagram);
    ASSERT_TRUE(holder.bind("127.0.0.1", 0)); // held without SO_REUSEADDR
    Receiver receiver("127.0.0.1", holder.port());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(receiver.socket.init());
    EXPECT_EQ("** ERROR: QuvReceive::init() failed to bind socket to local port (UNKNOWN)\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(receiver.socket.valid());
}

// Three receivers on one port at 127.0.0.1, .2 and .3, listed in that order.
class MultiCastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const unsigned short port = quvtest::freePort(SocketKind::Datagram);
        for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3"})
        {
            receivers.emplace_back(new Receiver(address, port, false));
            ASSERT_TRUE(receivers.back()->socket.init());
        }
        sender.setPort(port);
        ASSERT_TRUE(sender.init());
    }
    // Which receivers have a datagram waiting, as a string of 0 and 1.
    std::string reached()
    {
        std::string result;
        for (auto& receiver : receivers)
            result += receiver->socket.canReceive(200) && receiver->socket.receive() > 0 ? '1' : '0';
        return result;
    }

    std::vector<std::unique_ptr<Receiver>> receivers;
    QuvMultiCast sender;
};

TEST_F(MultiCastTest, TheMaskChoosesTheReceivers)
{
    for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3"})
        sender.addAddress(ip(address));
    EXPECT_TRUE(sender.send("x", 1, 5));
    EXPECT_EQ("101", reached());
    EXPECT_TRUE(sender.send("x", 1, 0));
    EXPECT_EQ("000", reached());
    EXPECT_TRUE(sender.send("x", 1, 0xFFFFFFFF));
    EXPECT_EQ("111", reached());
}

TEST_F(MultiCastTest, AFailingAddressFailsTheSendButNotTheOthers)
{
    sender.addAddress(ip("127.0.0.1"));
    sender.addAddress(ip("255.255.255.255")); // refused: the socket may not broadcast
    sender.addAddress(ip("127.0.0.3"));
    EXPECT_FALSE(sender.send("x", 1, 7));
    EXPECT_EQ("101", reached());
}

TEST_F(MultiCastTest, AddressesByNameRemovalAndThePort)
{
    sender.addAddress("127.0.0.1");
    sender.addAddress("no-such-host.invalid"); // ignored
    sender.addAddress(ip("127.0.0.2"));
    sender.addAddress(ip("127.0.0.2"));
    sender.removeAddress(ip("127.0.0.2"));
    sender.addAddress(ip("127.0.0.3"));
    EXPECT_TRUE(sender.send("x", 1, 3));
    EXPECT_EQ("101", reached());

    // A new port applies to the listed addresses too.
    Receiver elsewhere("127.0.0.1", quvtest::freePort(SocketKind::Datagram), false);
    ASSERT_TRUE(elsewhere.socket.init());
    sender.setPort(elsewhere.socket.getPort());
    EXPECT_TRUE(sender.send("moved", 5, 1));
    EXPECT_EQ("moved", elsewhere.next());
    sender.clearAddresses();
    EXPECT_TRUE(sender.send("x", 1, 1));
    EXPECT_FALSE(elsewhere.socket.canReceive(100));
}

TEST(SocketCopies, ACopyOwnsItsDescriptorAndAMoveHandsItOver)
{
    Receiver receiver("127.0.0.1", quvtest::freePort(SocketKind::Datagram));
    ASSERT_TRUE(receiver.socket.init());
    std::vector<QuvBroadCast> senders;
    {
        QuvBroadCast original;
        original.setAddress(ip("127.0.0.1"), false);
        original.setPort(receiver.socket.getPort());
        ASSERT_TRUE(original.init());
        senders.push_back(original);
        EXPECT_NE(original.getHandle(), senders.back().getHandle());
    }
    // Growing the vector copies or moves the element again.
    senders.resize(8);
    ASSERT_TRUE(senders.front().valid());
    EXPECT_TRUE(senders.front().send("copy", 4));
    EXPECT_EQ("copy", receiver.next());

    QuvBroadCast moved(std::move(senders.front()));
    EXPECT_FALSE(senders.front().valid());
    EXPECT_TRUE(moved.send("moved", 5));
    EXPECT_EQ("moved", receiver.next());

    QuvBroadCast assigned;
    assigned = moved;
    moved.close();
    EXPECT_TRUE(assigned.send("assigned", 8));
    EXPECT_EQ("assigned", receiver.next());
}

} // namespace
