// The TCP classes on loopback: connecting with a limit, accepting one
// client (from the expected peer only, when one is set), timed transfers,
// and the fan-out to several clients.

#include "events/sockets/QuvMultiCastTCP.h"
#include "events/sockets/QuvSocket.h"
#include "events/sockets/QuvSocketTCP.h"
#include "platform/net/NetError.h"
#include "tests/events/sockets/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>

namespace {

using quv::net::SocketKind;
using quvtest::eventually;
using quvtest::ip;
using quvtest::PlainSocket;

// A listening socket on 127.0.0.x and the connections it took.
class Listener
{
public:
    Listener(const char* address, int backlog) : _socket(SocketKind::Stream)
    {
        EXPECT_TRUE(_socket.bind(address, 0));
        EXPECT_TRUE(quv::net::listenSocket(_socket.handle(), backlog));
    }
    ~Listener()
    {
        for (quv::net::SocketHandle& connection : _connections)
            quv::net::closeSocket(connection);
    }
    unsigned short port() const { return _socket.port(); }
    // Takes the next connection within about five seconds; kNoSocket when none came.
    quv::net::SocketHandle take()
    {
        if (quv::net::waitFor(_socket.handle(), quv::net::kReadable, 5000) <= 0)
            return quv::net::kNoSocket;
        quv::net::Endpoint peer;
        quv::net::SocketHandle connection = quv::net::acceptConnection(_socket.handle(), peer);
        if (connection != quv::net::kNoSocket)
            _connections.push_back(connection);
        return connection;
    }
    // Closes a connection it took; with reset, lingering on with no time,
    // so the close discards what is queued and resets the connection.
    void drop(quv::net::SocketHandle connection, bool reset)
    {
        if (reset)
        {
            linger abort{1, 0};
            EXPECT_EQ(0, ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort)));
        }
        for (quv::net::SocketHandle& held : _connections)
            if (held == connection)
                quv::net::closeSocket(held);
    }

private:
    PlainSocket _socket;
    std::vector<quv::net::SocketHandle> _connections;
};

// Opens client connections to the listener until one cannot complete: its
// accept queue is then full and further attempts wait unanswered.
std::vector<std::unique_ptr<PlainSocket>> fillBacklog(const char* address, unsigned short port)
{
    std::vector<std::unique_ptr<PlainSocket>> clients;
    for (int i = 0; i < 16; ++i)
    {
        auto client = std::make_unique<PlainSocket>(SocketKind::Stream);
        quv::net::setNonBlocking(client->handle(), true);
        quv::net::startConnect(client->handle(), quv::net::Endpoint{ip(address), port});
        const bool completed = quv::net::waitFor(client->handle(), quv::net::kWritable, 300) > 0;
        clients.push_back(std::move(client));
        if (!completed)
            return clients;
    }
    ADD_FAILURE() << "the listener's backlog never filled";
    return clients;
}

// A port nobody listens on, below the range the system picks local ports
// from, so a retried connect can never meet itself.
unsigned short closedPort()
{
    for (unsigned short port = 20000; port < 30000; ++port)
    {
        PlainSocket probe(SocketKind::Stream);
        if (probe.bind("127.0.0.1", port))
            return port;
    }
    ADD_FAILURE() << "no closed port found";
    return 0;
}

// A client connected to a listener on 127.0.0.1, and the listener's end of it.
class ConnectedClient : public ::testing::Test
{
protected:
    // Connects with the blocking mode; the peer is the listener's end.
    void connect(bool blocking)
    {
        client.setPort(server.port());
        client.setBlock(blocking);
        ASSERT_TRUE(client.connect(ip("127.0.0.1"), 2000));
        peer = server.take();
        ASSERT_NE(quv::net::kNoSocket, peer);
    }
    Listener server{"127.0.0.1", 5};
    QuvSocketTCP client;
    quv::net::SocketHandle peer = quv::net::kNoSocket;
};

TEST(SocketTCPConnect, AClosedPortIsNeverConnected)
{
    QuvSocketTCP socket;
    socket.setPort(closedPort());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(socket.connect(ip("127.0.0.1"), 300));
    EXPECT_EQ("** ERROR: QuvSocketTCP::connect() failed to connect to server\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(socket.valid());
    EXPECT_EQ(0u, socket.getAddress());
}

TEST(SocketTCPConnect, AFullBacklogLetsTheLimitPass)
{
    Listener server("127.0.0.1", 0);
    auto waiting = fillBacklog("127.0.0.1", server.port());
    QuvSocketTCP socket;
    socket.setPort(server.port());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(socket.connect(ip("127.0.0.1"), 300));
    EXPECT_EQ("** ERROR: QuvSocketTCP::connect() failed to connect to server\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(socket.valid());
}

TEST_F(ConnectedClient, ConnectsAndTransfersExactCounts)
{
    connect(true);
    EXPECT_EQ(ip("127.0.0.1"), client.getAddress());
    int noDelay = 0;
    ASSERT_TRUE(quv::net::getOption(client.getHandle(), quv::net::SocketOption::NoDelay, noDelay));
    EXPECT_NE(0, noDelay);

    const std::string message(100000, 'm');
    EXPECT_EQ(static_cast<int>(message.size()), client.send(message.data(), message.size(), 5000));
    std::string received(message.size(), '\0');
    std::size_t got = 0;
    while (got < received.size() && quv::net::waitFor(peer, quv::net::kReadable, 2000) > 0)
    {
        const long n = quv::net::receiveBytes(peer, &received[got], received.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(message, received);
    EXPECT_EQ(0, client.send("", 0, 100));
    EXPECT_EQ(0, client.receive(nullptr, 0, 100));
}

TEST_F(ConnectedClient, APeerThatClosesEarlyLeavesAPartialCount)
{
    connect(true);
    const std::string sixty(60, 's');
    ASSERT_EQ(60, quv::net::sendBytes(peer, sixty.data(), sixty.size()));
    server.drop(peer, false);

    char buffer[100];
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(60, client.receive(buffer, 100, 2000));
    EXPECT_EQ("** ERROR: QuvSocketTCP::receive() failed to receive data from server (UNKNOWN)\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(sixty, std::string(buffer, 60));
}

TEST_F(ConnectedClient, NothingArrivingTimesOut)
{
    connect(false);
    EXPECT_FALSE(client.canReceive(0));
    EXPECT_TRUE(client.canSend(0));
    char buffer[10];
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, client.receive(buffer, 10, 100));
    EXPECT_EQ("** ERROR: QuvSocketTCP::receive() timed out whiled trying to receive data from server "
              "(WSAETIMEDOUT)\n",
              ::testing::internal::GetCapturedStderr());
}

// Connects a client bound to the local address to 127.0.0.1:port, retrying
// until the listener exists; the client is closed when it goes out of scope.
std::unique_ptr<PlainSocket> connectFrom(const char* local, unsigned short port)
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        auto client = std::make_unique<PlainSocket>(SocketKind::Stream);
        EXPECT_TRUE(client->bind(local, 0));
        if (quv::net::startConnect(client->handle(), quv::net::Endpoint{ip("127.0.0.1"), port}))
            return client;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

TEST(SocketTCPAccept, NobodyComingFreesThePort)
{
    const unsigned short port = quvtest::freePort(SocketKind::Stream);
    QuvSocketTCP server;
    server.setPort(port);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(server.accept(200));
    EXPECT_EQ("** ERROR: QuvSocketTCP::init() failed to accept connection (WSAETIMEDOUT)\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(server.valid());
    PlainSocket again(SocketKind::Stream);
    EXPECT_TRUE(again.bind("0.0.0.0", port));
}

TEST(SocketTCPAccept, TakesTheFirstClientAndKnowsBothEnds)
{
    const unsigned short port = quvtest::freePort(SocketKind::Stream);
    QuvSocketTCP server;
    server.setPort(port);
    server.setBlock(false);
    std::future<bool> accepted = std::async(std::launch::async, [&] { return server.accept(5000); });
    auto client = connectFrom("127.0.0.3", port);
    ASSERT_TRUE(client);
    ASSERT_TRUE(accepted.get());
    EXPECT_EQ(ip("127.0.0.3"), server.getAddress());
    EXPECT_EQ(ip("127.0.0.1"), server.getLocalAddress());
    EXPECT_FALSE(server.getBlock());
    ASSERT_EQ(2, quv::net::sendBytes(client->handle(), "ok", 2));
    char buffer[2];
    EXPECT_EQ(2, server.receive(buffer, 2, 2000));
    server.close();
    EXPECT_EQ(0u, server.getAddress());
    EXPECT_EQ(0u, server.getLocalAddress());
}

TEST(SocketTCPAccept, OnlyTheExpectedPeerIsTaken)
{
    const unsigned short port = quvtest::freePort(SocketKind::Stream);
    QuvSocketTCP server;
    server.setPort(port);
    server.setExpectedPeer(ip("127.0.0.2"));
    ::testing::internal::CaptureStderr();
    std::future<bool> accepted = std::async(std::launch::async, [&] { return server.accept(5000); });
    auto stranger = connectFrom("127.0.0.1", port);
    ASSERT_TRUE(stranger);
    // The stranger's connection is closed by the server: it reads its end.
    char byte;
    EXPECT_TRUE(eventually([&] {
        return quv::net::waitFor(stranger->handle(), quv::net::kReadable, 0) > 0 &&
               quv::net::receiveBytes(stranger->handle(), &byte, 1) <= 0;
    }));
    auto expected = connectFrom("127.0.0.2", port);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(accepted.get());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("** WARNING: Refused connection from 127.0.0.1\n", errors);
    EXPECT_EQ(ip("127.0.0.2"), server.getAddress());
    EXPECT_EQ(ip("127.0.0.2"), server.getExpectedPeer());
}

TEST_F(ConnectedClient, ACopyKeepsTheConnectionAfterTheOriginalCloses)
{
    connect(true);
    QuvSocketTCP copy(client);
    client.close();
    EXPECT_EQ(3, copy.send("abc", 3, 1000));
    char buffer[3];
    ASSERT_GT(quv::net::waitFor(peer, quv::net::kReadable, 2000), 0);
    EXPECT_EQ(3, quv::net::receiveBytes(peer, buffer, 3));
    QuvSocketTCP moved(std::move(copy));
    EXPECT_FALSE(copy.valid());
    EXPECT_TRUE(moved.valid());
}

// Three listening clients at 127.0.0.1, .2 and .3 and a fan-out listing them.
class MultiCastTCPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3"})
        {
            clients.emplace_back(new Listener(address, 5));
            fanOut.addAddress(ip(address), clients.back()->port());
        }
    }
    std::vector<std::unique_ptr<Listener>> clients;
    QuvMultiCastTCP fanOut;
};

TEST_F(MultiCastTCPTest, ConnectsToEveryClient)
{
    ASSERT_TRUE(fanOut.init(2000));
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(fanOut.isConnectionValid(i)) << i;
    std::vector<quv::net::SocketHandle> peers;
    for (auto& client : clients)
        peers.push_back(client->take());
    EXPECT_TRUE(fanOut.send("all", 3, 1000));
    EXPECT_TRUE(fanOut.send(1, "one", 3, 1000));
    char buffer[6];
    for (unsigned i = 0; i < 3; ++i)
    {
        const int expected = i == 1 ? 6 : 3;
        std::size_t got = 0;
        while (static_cast<int>(got) < expected && quv::net::waitFor(peers[i], quv::net::kReadable, 2000) > 0)
            got += static_cast<std::size_t>(quv::net::receiveBytes(peers[i], buffer + got, expected - got));
        EXPECT_EQ(i == 1 ? "allone" : "all", std::string(buffer, got)) << i;
    }
    ASSERT_EQ(5, quv::net::sendBytes(peers[2], "reply", 5));
    EXPECT_TRUE(fanOut.canReceive(2, 2000));
    EXPECT_EQ(5, fanOut.receive(2, buffer, 5, 2000));
    EXPECT_EQ("reply", std::string(buffer, 5));
}

TEST_F(MultiCastTCPTest, AClientThatNeverAnswersIsNamed)
{
    Listener full("127.0.0.4", 0);
    auto waiting = fillBacklog("127.0.0.4", full.port());
    fanOut.addAddress(ip("127.0.0.4"), full.port());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(fanOut.init(300));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string head = "** ERROR: QuvMultiCastTCP::init() failed to connect to following clients:\n";
    ASSERT_EQ(0u, errors.find(head)) << errors;
    const std::string rest = errors.substr(head.size());
    EXPECT_EQ(QuvSocket::GetNameFromAddress(ip("127.0.0.4")) + " (127.0.0.4)\n", rest);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_FALSE(fanOut.isConnectionValid(i)) << i;
}

TEST_F(MultiCastTCPTest, AClientThatResetIsSkippedFromThenOn)
{
    ASSERT_TRUE(fanOut.init(2000));
    std::vector<quv::net::SocketHandle> peers;
    for (auto& client : clients)
        peers.push_back(client->take());
    clients[2]->drop(peers[2], true);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(eventually([&] { return !fanOut.send(2, "x", 1, 500); }));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fanOut.isConnectionValid(2));
    EXPECT_TRUE(fanOut.isConnectionValid(0));
    EXPECT_TRUE(fanOut.send("after", 5, 1000));
}

TEST_F(MultiCastTCPTest, IndexesBeyondTheListAreRefused)
{
    ASSERT_TRUE(fanOut.init(2000));
    char buffer[4];
    for (unsigned index : {3u, 4u, 1000u})
    {
        EXPECT_FALSE(fanOut.isConnectionValid(index)) << index;
        EXPECT_FALSE(fanOut.send(index, "x", 1, 100)) << index;
        EXPECT_FALSE(fanOut.canReceive(index, 0)) << index;
        EXPECT_EQ(0, fanOut.receive(index, buffer, 4)) << index;
        EXPECT_EQ(0, fanOut.receive(index, buffer, 4, 100)) << index;
        fanOut.closeConnection(index);
    }
    // A dropped client is skipped; its socket stays open until close.
    fanOut.closeConnection(0);
    EXPECT_FALSE(fanOut.isConnectionValid(0));
    EXPECT_FALSE(fanOut.send(0, "x", 1, 100));
    EXPECT_TRUE(fanOut.send("rest", 4, 1000));
    fanOut.close();
    EXPECT_FALSE(fanOut.isConnectionValid(1));
    QuvMultiCastTCP empty;
    EXPECT_TRUE(empty.send("x", 1, 100));
}

TEST(MultiCastTCPPort, SetPortRewritesAddressesWithTheirOwnPort)
{
    Listener server("127.0.0.1", 5);
    QuvMultiCastTCP fanOut;
    fanOut.addAddress("localhost", 7000);
    fanOut.addAddress("no-such-host.invalid", 7000); // ignored
    fanOut.setPort(server.port());
    EXPECT_EQ(server.port(), fanOut.getPort());
    ASSERT_TRUE(fanOut.init(2000));
    EXPECT_TRUE(fanOut.isConnectionValid(0));
    EXPECT_FALSE(fanOut.isConnectionValid(1));
    EXPECT_NE(quv::net::kNoSocket, server.take());
}

} // namespace
