// The master's network side: a lockstep of real clients in this process,
// and clients made by hand that send a wrong version, a wrong index, a
// message of another client, a message too large to hold, and sync
// datagrams from an address that is not theirs.

#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvClusterClient.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClock.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterMaster.h"
#include "cluster/QuvClusterResourceRequests.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "platform/Encoding.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/FakeClusterClient.h"
#include "tests/support/FakeClusterMaster.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const auto* const env = quvtest::EngineEnvironment::install();

const std::uint32_t LOOPBACK = 0x7F000001;
std::atomic<int> g_frame{0};
int testFrame() { return g_frame.load(); }

std::string initBytes(unsigned index, const char* version)
{
    QuvClusterClientInit init;
    init.clientIndex = index;
    init.version = version;
    init.info.displayName = "fake";
    unsigned char bytes[QuvClusterClientInit::SIZE];
    init.encode(bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

std::string messageBytes(unsigned index, std::uint32_t length, const std::string& payload)
{
    QuvClusterClientMessage message;
    message.clientIndex = index;
    message.kind = QuvClusterClientMessage::KIND_EVENT;
    message.eventId = 0;
    message.length = length;
    unsigned char bytes[QuvClusterClientMessage::SIZE];
    message.encode(bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes) + payload;
}

std::string syncBytes(unsigned index, int frame)
{
    QuvClusterSyncDatagram datagram;
    datagram.index = index;
    datagram.frame = frame;
    unsigned char bytes[QuvClusterSyncDatagram::SIZE];
    datagram.encode(bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

struct RecordingHandler : QuvClusterClientMessageHandler
{
    void handleClientMessage(const QuvClusterClientMessage& message, const char* payload, std::size_t size) override
    {
        indices.push_back(message.clientIndex);
        payloads.emplace_back(payload, size);
    }
    std::vector<unsigned> indices;
    std::vector<std::string> payloads;
};

class ClusterMasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuvClusterClock::setFrameSource(&testFrame);
        g_frame = 1;
        port = quvtest::freePortBlock(6);
        ASSERT_NE(0, port);
        record.port = static_cast<std::int16_t>(port);
        record.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_MASTER |
                       QuvSharedBlockRecord::FLAG_SYNC;
        record.connectTimeout = 10000;
        record.frameTimeout = 3000;
        record.syncTimeout = 3000;
        Quv::instance()->Option_Set("quv.cluster.master.abortOnLostConnection", nullptr, false);
    }
    void TearDown() override
    {
        QuvClusterClock::setFrameSource(nullptr);
        Quv::instance()->Option_Set("quv.cluster.master.abortOnLostConnection", nullptr, false);
    }

    void addClient(const char* name)
    {
        record.clientAddresses[record.clientCount] = LOOPBACK;
        record.clientNames[record.clientCount] = quv::toWide(name);
        ++record.clientCount;
    }

    // One client made by hand, on the master's machine, that answers the
    // connection with its init record.
    bool startWithFake(quvtest::FakeClusterClient& fake, const std::string& init)
    {
        addClient("fake");
        if (!fake.listen(port + 2))
            return false;
        auto answering = std::async(std::launch::async, [&] { return fake.accept(10000) && fake.send(init); });
        bool started = master->start(record, u"/scripts/world.py");
        answering.get();
        return started;
    }

    unsigned short port = 0;
    QuvSharedBlockRecord record;
    std::unique_ptr<QuvClusterMaster> master = std::make_unique<QuvClusterMaster>();
};

TEST_F(ClusterMasterTest, RealClientsFollowTheMasterFrameByFrame)
{
    addClient("localhost");
    addClient("127.0.0.1");
    struct Seen
    {
        std::mutex mutex;
        std::vector<std::string> lines;
    } seen;
    std::vector<std::thread> clients;
    std::vector<QuvClusterLaunchPacket> packets;
    master->setLocalLaunch([&](const QuvClusterLaunchPacket& packet) {
        packets.push_back(packet);
        unsigned position = 0;
        for (unsigned index = 0; index < 63; ++index)
        {
            if (!(packet.mask & (std::uint64_t(2) << index)))
                continue;
            QuvSharedBlockRecord block = QuvSharedBlockRecord::launchedClient(packet, LOOPBACK, index, position++);
            clients.emplace_back([block, index, &seen] {
                QuvClusterClient client;
                if (!client.start(block))
                    return;
                QuvCommandRecord record;
                while (client.nextCommand(record, 5000) && record.command != 63)
                {
                    std::string line = std::to_string(index) + " " + std::to_string(record.command) + " " +
                                       std::to_string(record.param1) + " " + record.message;
                    if (record.command == 326)
                        line += client.syncFrame(5000) ? " synced" : " not synced";
                    std::lock_guard<std::mutex> lock(seen.mutex);
                    seen.lines.push_back(line);
                }
            });
        }
    });
    ASSERT_TRUE(master->start(record, u"/scripts/world.py"));
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(0x6u, packets[0].mask);
    EXPECT_EQ(0x201u, packets[0].flags);
    EXPECT_EQ(u"/scripts/world.py", packets[0].scriptPath);
    EXPECT_EQ(0x6u, master->connectedMask());
    EXPECT_EQ(0x4u, master->clientMaskByName("127.0.0.1"));
    EXPECT_EQ(0x2u, master->clientMaskByName("LocalHost"));

    for (int frame = 1; frame <= 3; ++frame)
    {
        g_frame = frame;
        QuvCommandRecord print;
        print.command = 87;
        std::string text = "frame " + std::to_string(frame);
        print.message = text.c_str();
        print.messageSize = static_cast<int>(text.size());
        master->sendCommand(print, frame == 2 ? 0x4 : 0x6, false);
        master->endFrame();
        EXPECT_TRUE(master->syncFrame(5000, false)) << frame;
    }
    g_frame = 4;
    master.reset(); // its quit ends the clients
    for (std::thread& client : clients)
        client.join();

    std::vector<std::string> expected;
    for (unsigned index : {0u, 1u})
        for (int frame = 1; frame <= 3; ++frame)
        {
            if (frame != 2 || index == 1)
                expected.push_back(std::to_string(index) + " 87 0 frame " + std::to_string(frame));
            expected.push_back(std::to_string(index) + " 326 " + std::to_string(frame) + "  synced");
        }
    std::vector<std::string> lines = seen.lines;
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return a[0] < b[0]; });
    EXPECT_EQ(expected, lines);
}

TEST_F(ClusterMasterTest, AClientOfAnotherVersionOrIndexFailsTheStart)
{
    struct Case
    {
        const char* name;
        std::string init;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"version", initBytes(0, "5.3"),
         {"** ERROR: Cluster client version does not match master version:", "          fake: 5.3",
          "          Master: 5.4"}},
        {"index", initBytes(1, "5.4"),
         {"** ERROR: Failed to receive information from following clients:", "          fake"}},
    };
    for (const Case& c : cases)
    {
        QuvClusterMaster fresh;
        record.clientCount = 0;
        addClient("fake");
        quvtest::FakeClusterClient fake;
        ASSERT_TRUE(fake.listen(port + 2)) << c.name;
        auto answering = std::async(std::launch::async, [&] { return fake.accept(10000) && fake.send(c.init); });
        quvtest::NotifyCapture log(osg::FATAL);
        EXPECT_FALSE(fresh.start(record, u"w.py")) << c.name;
        EXPECT_TRUE(answering.get());
        EXPECT_EQ(c.lines, log.lines()) << c.name;
    }
}

TEST_F(ClusterMasterTest, MessagesSpeakOnlyForTheirOwnClientAndStayBounded)
{
    Quv::instance()->Option_Set("quv.cluster.master.abortOnLostConnection", "0", false);
    quvtest::FakeClusterClient fake;
    ASSERT_TRUE(startWithFake(fake, initBytes(0, "5.4")));
    ASSERT_TRUE(fake.send(messageBytes(0, 3, std::string("ab\0", 3))));
    ASSERT_TRUE(fake.send(messageBytes(5, 0, "")));
    ASSERT_TRUE(fake.send(messageBytes(0, 0, "")));
    RecordingHandler handler;
    quvtest::NotifyCapture log(osg::WARN);
    int handed = 0;
    ASSERT_TRUE(quvtest::waitFor([&] {
        handed += master->receiveClientMessages(handler);
        return handed >= 2;
    }, 10));
    EXPECT_EQ(std::vector<unsigned>({0, 0}), handler.indices);
    EXPECT_EQ(std::vector<std::string>({"ab", ""}), handler.payloads);
    EXPECT_TRUE(log.hasLine("** WARNING: Cluster client fake (client 0) sent a message as client 5; skipped"))
        << log.text();

    // Announcing more than 64 MiB loses the client; the cluster goes on without it.
    ASSERT_TRUE(fake.send(messageBytes(0, 0xFFFFFFFFu, "")));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(quvtest::waitFor([&] {
        master->receiveClientMessages(handler);
        return master->connectedMask() == 0;
    }, 10));
    EXPECT_EQ("** WARNING: Cluster master has lost connection to following clients:\n            fake\n",
              testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.hasLine("** ERROR: Cluster record of 4294967295 bytes from 127.0.0.1 refused")) << log.text();
    EXPECT_FALSE(master->lost());
}

// The master's side of a resource request, as the cluster manager wires it.
struct RequestRecorder : QuvClusterClientMessageHandler
{
    void handleClientMessage(const QuvClusterClientMessage& message, const char* payload, std::size_t size) override
    {
        if (message.kind == QuvClusterClientMessage::KIND_RESOURCE_REQUEST)
            requests.record(std::uint64_t(2) << message.clientIndex, payload, size);
        ++handed;
    }
    QuvClusterResourceRequests requests;
    int handed = 0;
};

TEST_F(ClusterMasterTest, AResourceRequestCountsOnlyForTheConnectionThatSentIt)
{
    quvtest::FakeClusterClient fake;
    ASSERT_TRUE(startWithFake(fake, initBytes(0, "5.4")));
    // Clients on the master's own machine share its files: nothing to send them.
    EXPECT_TRUE(master->allClientsLocal());
    auto request = [](unsigned index, const std::string& text) {
        QuvClusterClientMessage message;
        message.clientIndex = index;
        message.kind = QuvClusterClientMessage::KIND_RESOURCE_REQUEST;
        std::vector<unsigned char> out;
        appendClientMessage(out, message, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        return std::string(out.begin(), out.end());
    };
    ASSERT_TRUE(fake.send(request(5, "{\"files\": [\"a.png\"]}")));
    ASSERT_TRUE(fake.send(request(0, "{\"files\": [\"c.wav\", \"..\\\\secret\"]}")));
    RequestRecorder recorder;
    recorder.requests.begin({"a.png", "c.wav"});
    quvtest::NotifyCapture log(osg::WARN);
    ASSERT_TRUE(quvtest::waitFor([&] {
        master->receiveClientMessages(recorder);
        return recorder.handed >= 1;
    }, 10));
    EXPECT_EQ(1, recorder.handed);
    EXPECT_EQ(std::uint64_t(0x2), recorder.requests.requestingMask());
    EXPECT_EQ((std::map<std::string, std::uint64_t>{{"c.wav", 0x2}}), recorder.requests.requests());
    EXPECT_TRUE(log.hasLine("** WARNING: Cluster client fake (client 0) sent a message as client 5; skipped"))
        << log.text();
    EXPECT_TRUE(log.hasLine("** WARNING: Ignoring resource request for '..\\secret'")) << log.text();
}

TEST_F(ClusterMasterTest, EveryEndOfFrameCountsTheRecordsSinceTheLast)
{
    quvtest::FakeClusterClient fake;
    ASSERT_TRUE(startWithFake(fake, initBytes(0, "5.4")));
    QuvCommandRecord print;
    print.command = 87;
    print.message = "x";
    print.messageSize = 1;
    for (int count : {3, 0, 1})
    {
        for (int i = 0; i < count; ++i)
            master->sendCommand(print, 2, false);
        master->endFrame();
        std::string bytes = fake.read(count * (QuvClusterCommandHeader::SIZE + 2) + QuvClusterCommandHeader::SIZE, 5000);
        ASSERT_EQ(count * (QuvClusterCommandHeader::SIZE + 2) + QuvClusterCommandHeader::SIZE, bytes.size());
        QuvClusterCommandHeader end = QuvClusterCommandHeader::decode(
            reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - QuvClusterCommandHeader::SIZE);
        EXPECT_EQ(326u, end.command);
        EXPECT_EQ(count, end.param2);
        EXPECT_EQ(~std::uint64_t(0), end.mask);
    }
}

TEST_F(ClusterMasterTest, TheBarrierCountsADatagramOnlyFromItsClientsAddress)
{
    quvtest::FakeClusterClient fake;
    ASSERT_TRUE(startWithFake(fake, initBytes(0, "5.4")));
    quvtest::FakeClusterMaster listener; // the client's sync port, to see the release
    ASSERT_TRUE(listener.openSync(port + 3));
    g_frame = 5;
    ASSERT_TRUE(fake.sendSync(syncBytes(0, 5), "127.0.0.2", port + 1));
    quvtest::NotifyCapture log(osg::FATAL);
    EXPECT_FALSE(master->syncFrame(300, false));
    EXPECT_EQ(std::vector<std::string>({"** ERROR: Failed to sync frame 5 with following clients:", "          fake"}),
              log.lines());
    EXPECT_EQ(syncBytes(63, 5), listener.receiveSync(5000));

    ASSERT_TRUE(fake.sendSync(syncBytes(0, 5), "127.0.0.1", port + 1));
    EXPECT_TRUE(master->syncFrame(5000, false));
}

} // namespace
