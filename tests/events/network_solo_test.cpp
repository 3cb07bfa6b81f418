// Network messages through the facade and real frames: the receiver made by
// the first NETWORK_EVENT handler, its ports, the events of one frame, and
// network senders. The engine listens on 4950, 5000 and 5001 here.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/QuvNetwork.h"
#include "events/QuvNetworkHandler.h"
#include "platform/net/NetNames.h"
#include "tests/events/FakeDatagrams.h"
#include "tests/events/ObjectReports.h"
#include "tests/events/OpenPorts.h"
#include "tests/events/sockets/SocketTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install("quv.network.port_in = 5000 5001 5000\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quv::net::SocketKind;
using quvtest::ip;
using quvtest::PlainSocket;

struct Received
{
    std::string bytes;
    std::string sender;
    int port;
    bool operator==(const Received& o) const { return bytes == o.bytes && sender == o.sender && port == o.port; }
};

std::ostream& operator<<(std::ostream& out, const Received& r)
{
    return out << "{" << r.bytes << ", " << r.sender << ", " << r.port << "}";
}

// Records the NETWORK_EVENTs it hears, copying what is valid only during the delivery.
class Recorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        received.push_back(Received{std::string(event.getData(), static_cast<std::size_t>(event.getSize())),
                                    event.getMessage(), event.getPort()});
        if (onEvent)
            onEvent();
    }
    std::vector<Received> received;
    std::function<void()> onEvent;
};

class NetworkTest : public ::testing::Test
{
protected:
    void TearDown() override { engine().Event_Unregister(recorder.get()); }
    void listen() { engine().Event_Register(NETWORK_EVENT, recorder.get(), 0); }
    // One frame: the update that runs the network task.
    void frame() { engine().Update(); }
    std::multiset<int> ports() { return quvtest::openUdpPorts(); }

    osg::ref_ptr<Recorder> recorder = new Recorder;
};

TEST_F(NetworkTest, NoSocketUntilAHandlerThenEachPortOnce)
{
    EXPECT_EQ(0u, ports().count(4950));
    EXPECT_EQ(nullptr, QuvEngineState::get().networkHandler.get());
    listen();
    const std::multiset<int> open = ports();
    for (int port : {4950, 5000, 5001})
        EXPECT_EQ(1u, open.count(port)) << port;
    EXPECT_EQ((std::set<int>{4950, 5000, 5001}), QuvEngineState::get().networkHandler->getPorts());
}

TEST_F(NetworkTest, PortsAskedForBeforeTheReceiverOpenWithIt)
{
    engine().Network_ListenPort(6000, true);
    engine().Network_ListenPort(6002, true);
    engine().Network_ListenPort(6002, false);
    EXPECT_EQ(0u, ports().count(6000));
    listen();
    EXPECT_EQ(1u, ports().count(6000));
    EXPECT_EQ(0u, ports().count(6002));
    // Once the receiver exists, changes apply at once.
    engine().Network_ListenPort(6003, true);
    EXPECT_EQ(1u, ports().count(6003));
    engine().Network_ListenPort(6003, false);
    EXPECT_EQ(0u, ports().count(6003));
    engine().Network_ListenPort(6000, true);
    EXPECT_EQ(1u, ports().count(6000));
}

TEST_F(NetworkTest, DatagramsBecomeEventsOfOneFrameInArrivalOrder)
{
    listen();
    PlainSocket sender(SocketKind::Datagram);
    ASSERT_TRUE(sender.bind("127.0.0.1", 0));
    ASSERT_TRUE(sender.sendTo("first", "127.0.0.1", 5000));
    ASSERT_TRUE(sender.sendTo(std::string("a\0b", 3), "127.0.0.1", 5000));
    ASSERT_TRUE(sender.sendTo("other port", "127.0.0.1", 4950));
    frame();
    const std::vector<Received> expected{{"other port", "127.0.0.1", 4950},
                                         {"first", "127.0.0.1", 5000},
                                         {std::string("a\0b", 3), "127.0.0.1", 5000}};
    EXPECT_EQ(expected, recorder->received);
    frame();
    EXPECT_EQ(3u, recorder->received.size());
}

TEST_F(NetworkTest, DatagramsWaitWhileNobodyListens)
{
    listen();
    engine().Event_Unregister(NETWORK_EVENT, recorder.get());
    PlainSocket sender(SocketKind::Datagram);
    ASSERT_TRUE(sender.sendTo("kept", "127.0.0.1", 5001));
    frame();
    listen();
    frame();
    ASSERT_EQ(1u, recorder->received.size());
    EXPECT_EQ("kept", recorder->received[0].bytes);
}

TEST_F(NetworkTest, ADatagramLargerThanTheBufferIsDroppedWithAWarning)
{
    engine().Option_Set("quv.network.buffer_size", "16", false);
    quvtest::NotifyCapture log(osg::INFO);
    listen();
    EXPECT_TRUE(log.hasLine("** INFO: Allocating network buffer of size 16"));
    PlainSocket sender(SocketKind::Datagram);
    ASSERT_TRUE(sender.sendTo(std::string(32, 'x'), "127.0.0.1", 5000));
    ASSERT_TRUE(sender.sendTo(std::string(16, 'y'), "127.0.0.1", 5000));
    frame();
    EXPECT_TRUE(log.hasLine("** WARNING: Dropped network message larger than the receive buffer (32 bytes, port 5000)"));
    ASSERT_EQ(1u, recorder->received.size());
    EXPECT_EQ(std::string(16, 'y'), recorder->received[0].bytes);
}

TEST_F(NetworkTest, AFloodIsSpreadOverFramesInOrder)
{
    quvtest::FakeDatagrams waiting;
    for (int i = 0; i < 3000; ++i)
        waiting.toPort(4950, std::to_string(i), ip("127.0.0.7"));
    listen();
    EXPECT_EQ((std::vector<std::size_t>{1024, 1024, 952, 0}),
              quvtest::eventsPerFrame(4, [this] { frame(); }, [this] { return recorder->received.size(); }));
    ASSERT_EQ(3000u, recorder->received.size());
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(std::to_string(i), recorder->received[i].bytes);
    EXPECT_EQ("127.0.0.7", recorder->received[0].sender);
}

TEST_F(NetworkTest, AHandlerMayClosePortsWhileItsEventsAreDelivered)
{
    listen();
    recorder->onEvent = [] {
        engine().Network_ListenPort(5000, false);
        engine().Network_ListenPort(5001, false);
    };
    PlainSocket sender(SocketKind::Datagram);
    ASSERT_TRUE(sender.sendTo("one", "127.0.0.1", 5000));
    ASSERT_TRUE(sender.sendTo("two", "127.0.0.1", 5000));
    ASSERT_TRUE(sender.sendTo("three", "127.0.0.1", 5001));
    frame();
    ASSERT_EQ(1u, recorder->received.size());
    EXPECT_EQ("one", recorder->received[0].bytes);
    EXPECT_EQ(0u, ports().count(5000));
}

TEST_F(NetworkTest, APortThatCannotBeBoundIsLeftOut)
{
    PlainSocket holder(SocketKind::Datagram);
    ASSERT_TRUE(holder.bind("0.0.0.0", 5001)); // without SO_REUSEADDR
    ::testing::internal::CaptureStderr();
    listen();
    EXPECT_EQ("** ERROR: QuvReceive::init() failed to bind socket to local port (UNKNOWN)\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::set<int>{4950, 5000}), QuvEngineState::get().networkHandler->getPorts());
}

int broadcastOption(int id)
{
    QuvNetwork* network = QuvEngineState::get().networkSenders.get(id);
    int value = -1;
    if (network)
        quv::net::getOption(network->getSender().getHandle(), quv::net::SocketOption::Broadcast, value);
    return value;
}

TEST_F(NetworkTest, SendersAimAtTheirHostOrAtEveryMachine)
{
    for (const quvtest::AimCase& c : quvtest::aimCases())
    {
        const int id = engine().AddNetwork(c.host, c.broadcast);
        ASSERT_GE(id, 0);
        const QuvBroadCast& sender = QuvEngineState::get().networkSenders.get(id)->getSender();
        EXPECT_EQ(ip(c.destination), sender.getAddress());
        EXPECT_EQ(4950, sender.getPort());
        EXPECT_EQ(c.permission, broadcastOption(id));
        engine().Network_Remove(id);
    }
}

TEST_F(NetworkTest, SetPortChangesOnlyLaterSends)
{
    PlainSocket first(SocketKind::Datagram), second(SocketKind::Datagram);
    ASSERT_TRUE(first.bind("127.0.0.1", 0));
    ASSERT_TRUE(second.bind("127.0.0.1", 0));
    const int id = engine().AddNetwork("127.0.0.1", false);
    ASSERT_GE(id, 0);
    engine().Network_SetPort(id, first.port());
    engine().Network_Send(id, "a\0b", 3);
    engine().Network_SetPort(id, second.port());
    engine().Network_Send(id, "later", 5);
    EXPECT_EQ(std::string("a\0b", 3), first.receive());
    EXPECT_EQ("later", second.receive());
    EXPECT_FALSE(first.hasData());
    engine().Network_Send(id, "", 0);
    EXPECT_EQ("", second.receive());
}

TEST_F(NetworkTest, SendersAreReportedToTheClusterAndTheirResourceContext)
{
    quvtest::expectObjectReports(engine(), 10u, [] { return engine().AddNetwork("127.0.0.1", false); },
                                 [](int id) { return engine().Network_Remove(id); });
}

bool knowsNothing(const char*, std::vector<std::uint32_t>&) { return false; }

TEST_F(NetworkTest, AnUnknownHostIsReported)
{
    const quv::net::LookupFunction previous = quv::net::setLookupFunction(&knowsNothing);
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().AddNetwork("nowhere", false));
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Failed to connect to 'nowhere'"}), log.lines());
    quv::net::setLookupFunction(previous);
}

TEST_F(NetworkTest, BadIdsAreSilent)
{
    quvtest::NotifyCapture log;
    ::testing::internal::CaptureStderr();
    for (int id : {-1, 0, 7, 1000})
    {
        engine().Network_Send(id, "x", 1);
        engine().Network_SetPort(id, 5000);
        EXPECT_FALSE(engine().Network_Remove(id));
        engine().Mail_Send(id, "x");
        EXPECT_FALSE(engine().Mail_Remove(id));
    }
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NetworkTest, TheComputersNameAndAddress)
{
    EXPECT_EQ(quv::net::computerName(), engine().Network_GetComputerName());
    const std::uint32_t address = QuvSocket::GetAddressFromName(quv::net::computerName().c_str());
    EXPECT_EQ(address ? QuvSocket::GetAddressString(address) : std::string(), engine().Network_GetComputerIPAddress());
}

} // namespace
