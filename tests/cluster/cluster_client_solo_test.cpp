// The client's network side against a master made by hand: who may connect,
// the records it hands out (whole, once, only its own, counted), the bounds
// on what a master may announce, a lost master, and the frame barrier.

#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvClusterClient.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClock.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterRecords.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/FakeClusterMaster.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

namespace {

const auto* const env = quvtest::EngineEnvironment::install();

const std::uint32_t LOOPBACK = 0x7F000001;
int g_frame = 0;
int testFrame() { return g_frame; }

std::string recordBytes(std::uint64_t mask, int command, int param1, int param2, const char* message = nullptr)
{
    QuvCommandRecord record;
    record.command = command;
    record.param1 = param1;
    record.param2 = param2;
    record.message = message;
    record.messageSize = message ? static_cast<int>(std::strlen(message)) : 0;
    std::vector<unsigned char> out;
    appendCommandRecord(out, record, mask);
    return std::string(out.begin(), out.end());
}

std::string syncBytes(int frame, bool abort)
{
    QuvClusterSyncDatagram datagram;
    datagram.frame = frame;
    datagram.abort = abort;
    datagram.index = QuvClusterSyncDatagram::MASTER_INDEX;
    unsigned char bytes[QuvClusterSyncDatagram::SIZE];
    datagram.encode(bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// Client 2 on the master's machine, the first there: it listens on P + 2,
// syncs on P + 3 and sends to the master's P + 1.
class ClusterClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuvClusterClock::setFrameSource(&testFrame);
        g_frame = 7;
        port = quvtest::freePortBlock(4);
        ASSERT_NE(0, port);
        record.port = static_cast<std::int16_t>(port);
        record.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_SYNC |
                       QuvSharedBlockRecord::FLAG_OBSERVER_ROOT_VISIBLE;
        record.clientIndex = 2;
        record.masterAddress = LOOPBACK;
        record.clientNames[0] = u"head";
        record.connectTimeout = 10000;
        record.frameTimeout = 2000;
        record.syncTimeout = 2000;
        record.info.displayName = "wall";
    }
    void TearDown() override { QuvClusterClock::setFrameSource(nullptr); }

    // Starts the client while the master connects from `from`; whether the
    // start succeeded.
    bool startWith(const char* from)
    {
        auto connecting = std::async(std::launch::async, [&] { return master.connect(from, port + 2, 10000); });
        bool started = client.start(record);
        connecting.get();
        return started;
    }

    bool startConnected()
    {
        if (!startWith("127.0.0.1"))
            return false;
        std::string init = master.read(QuvClusterClientInit::SIZE, 5000);
        return init.size() == QuvClusterClientInit::SIZE;
    }

    unsigned short port = 0;
    QuvSharedBlockRecord record;
    QuvClusterClient client;
    quvtest::FakeClusterMaster master;
};

TEST_F(ClusterClientTest, OnlyTheConfiguredMasterMayConnectAndHearsWhoTheClientIs)
{
    quvtest::FakeClusterMaster stranger;
    auto refused = std::async(std::launch::async, [&] { return stranger.connect("127.0.0.2", port + 2, 10000); });
    auto connecting = std::async(std::launch::async, [&] {
        refused.wait();
        return master.connect("127.0.0.1", port + 2, 10000);
    });
    testing::internal::CaptureStderr();
    bool started = client.start(record);
    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    ASSERT_TRUE(refused.get());
    ASSERT_TRUE(connecting.get());
    EXPECT_TRUE(stranger.closedByClient(5000));
    EXPECT_EQ("** WARNING: Refused connection from 127.0.0.2\n", errors);

    std::string bytes = master.read(QuvClusterClientInit::SIZE, 5000);
    QuvClusterClientInit init;
    ASSERT_TRUE(QuvClusterClientInit::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), init));
    EXPECT_EQ(0x2000u, init.flags);
    EXPECT_EQ(2u, init.clientIndex);
    EXPECT_EQ("5.4", init.version);
    EXPECT_EQ("wall", init.info.displayName);
}

TEST_F(ClusterClientTest, RecordsComeOutWholeOnceAndOnlyThoseForThisClient)
{
    ASSERT_TRUE(startConnected());
    const std::uint64_t own = std::uint64_t(2) << 2;
    ASSERT_TRUE(master.send(recordBytes(own, 87, 0, 0, "split"), 1));
    ASSERT_TRUE(master.send(recordBytes(std::uint64_t(2) << 3, 87, 0, 0, "other client")));
    ASSERT_TRUE(master.send(recordBytes(own | 1, 87, 0, 0, "")));

    QuvCommandRecord record;
    ASSERT_TRUE(client.nextCommand(record, 5000));
    EXPECT_EQ(87, record.command);
    EXPECT_STREQ("split", record.message);
    EXPECT_EQ(5, record.messageSize);
    ASSERT_TRUE(client.nextCommand(record, 5000));
    EXPECT_STREQ("", record.message);
    EXPECT_EQ(0, record.messageSize);
    EXPECT_FALSE(client.nextCommand(record, 0));
    EXPECT_FALSE(client.lost());
}

TEST_F(ClusterClientTest, TheEndOfFrameCountsEveryRecordRead)
{
    ASSERT_TRUE(startConnected());
    const std::uint64_t own = std::uint64_t(2) << 2;
    struct Case
    {
        int sent;       // what the master claims
        int records;    // what it really sends before the 326
        const char* expected;
    };
    const Case cases[] = {{2, 2, ""}, {5, 3, "Sent 5  : Received 3\n"}, {0, 0, ""}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.records; ++i)
            ASSERT_TRUE(master.send(recordBytes(i % 2 ? own : 2, 87, 0, 0, "x")));
        ASSERT_TRUE(master.send(recordBytes(~std::uint64_t(0), 326, 7, c.sent)));
        QuvCommandRecord record;
        do
            ASSERT_TRUE(client.nextCommand(record, 5000));
        while (record.command != 326);
        testing::internal::CaptureStderr();
        client.checkCommandCount(record);
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr()) << c.sent << " " << c.records;
    }
}

TEST_F(ClusterClientTest, AHugeLengthEndsTheClientWithOneQuit)
{
    ASSERT_TRUE(startConnected());
    std::string header = recordBytes(std::uint64_t(2) << 2, 87, 0, 0);
    quv::wire::putU32(reinterpret_cast<unsigned char*>(&header[0]) + QuvClusterCommandHeader::OFFSET_LENGTH,
                      0xFFFFFFFFu);
    quvtest::NotifyCapture log;
    ASSERT_TRUE(master.send(header));
    QuvCommandRecord record;
    ASSERT_TRUE(client.nextCommand(record, 5000));
    EXPECT_EQ(63, record.command);
    EXPECT_TRUE(client.lost());
    EXPECT_FALSE(client.nextCommand(record, 0));
    EXPECT_TRUE(log.hasLine("** ERROR: Cluster record of 4294967295 bytes from 127.0.0.1 refused")) << log.text();
}

TEST_F(ClusterClientTest, AMasterThatGoesAwayLeavesOneQuitAfterItsLastRecord)
{
    ASSERT_TRUE(startConnected());
    ASSERT_TRUE(master.send(recordBytes(std::uint64_t(2) << 2, 87, 0, 0, "last")));
    master.disconnect();
    quvtest::NotifyCapture log;
    QuvCommandRecord record;
    ASSERT_TRUE(client.nextCommand(record, 5000));
    EXPECT_STREQ("last", record.message);
    ASSERT_TRUE(client.nextCommand(record, 5000));
    EXPECT_EQ(63, record.command);
    EXPECT_FALSE(client.nextCommand(record, 5000));
    EXPECT_EQ(1, log.countLine("** ERROR: Connection has been closed by master")) << log.text();
    EXPECT_FALSE(client.syncFrame(100));
}

TEST_F(ClusterClientTest, TheBarrierWaitsForTheMastersReleaseOfThisFrame)
{
    ASSERT_TRUE(startConnected());
    ASSERT_TRUE(master.openSync(port + 1));

    // Released by the datagram of its own frame; another frame's is skipped.
    auto released = std::async(std::launch::async, [&] { return client.syncFrame(10000); });
    std::string announced = master.receiveSync(5000);
    ASSERT_EQ(12u, announced.size());
    QuvClusterSyncDatagram datagram;
    ASSERT_TRUE(QuvClusterSyncDatagram::decode(reinterpret_cast<const unsigned char*>(announced.data()), 12, datagram));
    EXPECT_EQ(7, datagram.frame);
    EXPECT_EQ(2u, datagram.index);
    EXPECT_FALSE(datagram.abort);
    ASSERT_TRUE(master.sendSync(syncBytes(6, false), port + 3));
    ASSERT_TRUE(master.sendSync(syncBytes(7, false), port + 3));
    EXPECT_TRUE(released.get());

    // No release: a time-out with its line; the client stays usable.
    {
        quvtest::NotifyCapture log;
        g_frame = 8;
        EXPECT_FALSE(client.syncFrame(200));
        EXPECT_TRUE(log.hasLine("** ERROR: Failed to sync frame 8 with master")) << log.text();
        EXPECT_FALSE(client.lost());
    }
    // An abort loses the master.
    {
        quvtest::NotifyCapture log;
        ASSERT_TRUE(master.sendSync(syncBytes(9, true), port + 3));
        g_frame = 9;
        EXPECT_FALSE(client.syncFrame(5000));
        EXPECT_TRUE(log.hasLine("** ERROR: Received abort signal from master")) << log.text();
        EXPECT_TRUE(client.lost());
    }
}

TEST_F(ClusterClientTest, MessagesLeaveAtOnceUnderTheClientsOwnIndex)
{
    ASSERT_TRUE(startConnected());
    QuvClusterClientMessage message;
    message.clientIndex = 9; // another client's: the client puts its own
    message.kind = QuvClusterClientMessage::KIND_EVENT;
    message.eventId = 15;
    message.values[0] = 4;
    const unsigned char payload[] = {'o', 'l', 'd', 0x1F, 'n', 'e', 'w'};
    client.sendMessage(message, payload, sizeof payload);
    std::string bytes = master.read(QuvClusterClientMessage::SIZE + sizeof payload + 1, 5000);
    ASSERT_EQ(QuvClusterClientMessage::SIZE + sizeof payload + 1, bytes.size());
    QuvClusterClientMessage received = QuvClusterClientMessage::decode(reinterpret_cast<const unsigned char*>(bytes.data()));
    EXPECT_EQ(2u, received.clientIndex);
    EXPECT_EQ(8u, received.length);
    EXPECT_EQ(15u, received.eventId);
    EXPECT_EQ(4, received.values[0]);
    EXPECT_EQ(std::string("old\x1f" "new") + '\0', bytes.substr(QuvClusterClientMessage::SIZE));
}

} // namespace
