// Packet receivers: one thread per port hands each sender's datagrams to its
// own handler; removing the last handler ends the thread and frees the port.

#include "events/sockets/QuvPacketHandler.h"
#include "events/sockets/QuvSocket.h"
#include "tests/events/sockets/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

using quv::net::SocketKind;
using quvtest::eventually;
using quvtest::ip;
using quvtest::PlainSocket;

// Records what it is handed; the receiving thread writes, the test reads.
class Recorder : public QuvPacketHandler
{
public:
    void handlePacket(const QuvPacket* packet) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _texts.emplace_back(packet->data, static_cast<std::size_t>(packet->length));
        _ports.push_back(packet->port);
        _senders.push_back(packet->sender);
    }
    std::vector<std::string> texts() const
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _texts;
    }
    std::vector<unsigned short> ports() const
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _ports;
    }
    std::vector<std::uint32_t> senders() const
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _senders;
    }

private:
    mutable std::mutex _lock;
    std::vector<std::string> _texts;
    std::vector<unsigned short> _ports;
    std::vector<std::uint32_t> _senders;
};

// A sender bound to 127.0.0.x on a port of its own.
struct Sender
{
    explicit Sender(const char* address) : socket(SocketKind::Datagram) { EXPECT_TRUE(socket.bind(address, 0)); }
    bool send(const std::string& text, unsigned short port) { return socket.sendTo(text, "127.0.0.1", port); }
    PlainSocket socket;
};

// Whether a plain socket (without SO_REUSEADDR) can bind the port now.
bool portIsFree(unsigned short port)
{
    PlainSocket probe(SocketKind::Datagram);
    return probe.bind("0.0.0.0", port);
}

TEST(PacketReceiver, EachSenderReachesOnlyItsOwnHandler)
{
    const short port = static_cast<short>(quvtest::freePort(SocketKind::Datagram));
    Recorder first, second;
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.1"), port, &first));
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.2"), port, &second));
    Sender one("127.0.0.1"), two("127.0.0.2"), three("127.0.0.3");
    ASSERT_TRUE(three.send("dropped", port));
    ASSERT_TRUE(one.send("to first", port));
    ASSERT_TRUE(two.send("to second", port));
    ASSERT_TRUE(one.send("again", port));
    EXPECT_TRUE(eventually([&] { return first.texts().size() == 2 && second.texts().size() == 1; }));
    EXPECT_EQ((std::vector<std::string>{"to first", "again"}), first.texts());
    EXPECT_EQ(std::vector<std::string>{"to second"}, second.texts());
    // The record carries the receiver's own port, not the sender's.
    EXPECT_EQ(std::vector<unsigned short>(2, static_cast<unsigned short>(port)), first.ports());
    EXPECT_EQ(std::vector<std::uint32_t>(2, ip("127.0.0.1")), first.senders());
    QuvSocket::removePacketHandler(&first);
    QuvSocket::removePacketHandler(&second);
}

TEST(PacketReceiver, ASecondHandlerForOneSenderIsRefused)
{
    const short port = static_cast<short>(quvtest::freePort(SocketKind::Datagram));
    Recorder first, second;
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.2"), port, &first));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(QuvSocket::addPacketHandler(ip("127.0.0.2"), port, &second));
    EXPECT_EQ("** ERROR: Cannot connect to server '127.0.0.2' more than once.\n",
              ::testing::internal::GetCapturedStderr());
    Sender two("127.0.0.2");
    ASSERT_TRUE(two.send("kept", port));
    EXPECT_TRUE(eventually([&] { return first.texts().size() == 1; }));
    EXPECT_TRUE(second.texts().empty());
    QuvSocket::removePacketHandler(&first);
}

TEST(PacketReceiver, ThePortClosesWithItsLastHandler)
{
    const unsigned short port = quvtest::freePort(SocketKind::Datagram);
    Recorder first, second;
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.1"), static_cast<short>(port), &first));
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.2"), static_cast<short>(port), &second));
    EXPECT_FALSE(portIsFree(port));

    QuvSocket::removePacketHandler(&first);
    Sender two("127.0.0.2");
    ASSERT_TRUE(two.send("still running", port));
    EXPECT_TRUE(eventually([&] { return second.texts().size() == 1; }));
    EXPECT_FALSE(portIsFree(port));

    // Returns once the thread ended and the socket is closed.
    QuvSocket::removePacketHandler(&second);
    EXPECT_TRUE(portIsFree(port));
    // A handler registered nowhere changes nothing.
    QuvSocket::removePacketHandler(&second);
}

TEST(PacketReceiver, APortThatCannotOpenIsRefused)
{
    PlainSocket holder(SocketKind::Datagram);
    ASSERT_TRUE(holder.bind("0.0.0.0", 0)); // without SO_REUSEADDR: nobody else binds it
    const unsigned short port = holder.port();
    Recorder handler;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(QuvSocket::addPacketHandler(ip("127.0.0.1"), static_cast<short>(port), &handler));
    EXPECT_EQ("** ERROR: QuvReceive::init() failed to bind socket to local port (UNKNOWN)\n"
              "** ERROR: Failed to initialize socket on port " +
                  std::to_string(static_cast<short>(port)) + "\n",
              ::testing::internal::GetCapturedStderr());
    // Nothing was kept for the port: the next try opens it once it is free.
    holder.close();
    EXPECT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.1"), static_cast<short>(port), &handler));
    QuvSocket::removePacketHandler(&handler);
}

// Blocks inside handlePacket until released.
class BlockingHandler : public QuvPacketHandler
{
public:
    void handlePacket(const QuvPacket*) override
    {
        std::unique_lock<std::mutex> lock(_lock);
        _entered = true;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _released; });
        _finished = true;
    }
    bool waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(_lock);
        return _changed.wait_for(lock, std::chrono::seconds(5), [this] { return _entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(_lock);
        _released = true;
        _changed.notify_all();
    }
    bool finished()
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _finished;
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    bool _entered = false;
    bool _released = false;
    bool _finished = false;
};

TEST(PacketReceiver, RemovalWaitsForARunningCall)
{
    const short port = static_cast<short>(quvtest::freePort(SocketKind::Datagram));
    BlockingHandler handler;
    ASSERT_TRUE(QuvSocket::addPacketHandler(ip("127.0.0.1"), port, &handler));
    Sender one("127.0.0.1");
    ASSERT_TRUE(one.send("block", static_cast<unsigned short>(port)));
    ASSERT_TRUE(handler.waitUntilEntered());

    std::atomic<bool> removed{false};
    std::future<void> removal = std::async(std::launch::async, [&] {
        QuvSocket::removePacketHandler(&handler);
        removed = true;
    });
    // Held by the running call for as long as it runs.
    EXPECT_EQ(std::future_status::timeout, removal.wait_for(std::chrono::milliseconds(200)));
    EXPECT_FALSE(removed);
    handler.release();
    ASSERT_EQ(std::future_status::ready, removal.wait_for(std::chrono::seconds(10)));
    EXPECT_TRUE(handler.finished());
}

} // namespace
