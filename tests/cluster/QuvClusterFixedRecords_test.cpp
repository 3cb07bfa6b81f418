// The cluster's fixed-size records byte for byte: the frame-sync datagram,
// the launch packet, the client's init record and the shared block, and the
// ports every client works out.

#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterLaunchPacket.h"
#include "cluster/QuvClusterPorts.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "tests/cluster/ClusterBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using clustertest::hex;

namespace {

TEST(QuvClusterSyncDatagram, TwelveBytesAndNoOtherSize)
{
    QuvClusterSyncDatagram sent;
    sent.abort = true;
    sent.frame = -1;
    sent.index = QuvClusterSyncDatagram::MASTER_INDEX;
    unsigned char bytes[13] = {};
    sent.encode(bytes);
    EXPECT_EQ("01 00 00 00 ff ff ff ff 3f 00 00 00", hex(bytes, 12));

    QuvClusterSyncDatagram received;
    ASSERT_TRUE(QuvClusterSyncDatagram::decode(bytes, 12, received));
    EXPECT_TRUE(received.abort);
    EXPECT_EQ(-1, received.frame);
    EXPECT_EQ(63u, received.index);

    received = QuvClusterSyncDatagram();
    EXPECT_FALSE(QuvClusterSyncDatagram::decode(bytes, 11, received));
    EXPECT_FALSE(QuvClusterSyncDatagram::decode(bytes, 13, received));
    EXPECT_EQ(0u, received.index);
}

TEST(QuvClusterLaunchPacket, FieldsAtTheirOffsetsWhateverThePathLength)
{
    QuvClusterLaunchPacket packet;
    packet.port = 8501;
    packet.flags = QuvClusterLaunchPacket::FLAG_SYNC | QuvClusterLaunchPacket::FLAG_64_BIT;
    packet.mask = (std::uint64_t(1) << 2) | (std::uint64_t(1) << 5);
    packet.scriptPath = std::u16string(300, u'p'); // longer than the field
    packet.computerName = u"h\u00e9";
    packet.connectTimeout = 15000;
    packet.frameTimeout = 20000;
    packet.syncTimeout = 2000;
    packet.version = "5.4";
    unsigned char bytes[QuvClusterLaunchPacket::SIZE];
    std::memset(bytes, 0xAA, sizeof bytes);
    packet.encode(bytes);
    EXPECT_EQ("35 21 00 00 04 00 00 00 01 02 00 00 00 00 00 00 24 00 00 00 00 00 00 00 70 00", hex(bytes, 26));
    EXPECT_EQ("70 00 00 00", hex(bytes + 24 + 2 * 258, 4)); // unit 259 is the terminator
    EXPECT_EQ("68 00 e9 00 00 00", hex(bytes + 544, 6));
    EXPECT_EQ("00 00", hex(bytes + 544 + 126, 2));
    EXPECT_EQ("98 3a 00 00 20 4e 00 00 d0 07 00 00 35 2e 34 00 00", hex(bytes + 672, 17));
    EXPECT_EQ("00 00 00 00 00 00 00 00", hex(bytes + 712, 8));

    QuvClusterLaunchPacket back;
    ASSERT_TRUE(QuvClusterLaunchPacket::decode(bytes, sizeof bytes, back));
    EXPECT_EQ(8501, back.port);
    EXPECT_EQ(4u, back.kind);
    EXPECT_EQ(0x201u, back.flags);
    EXPECT_EQ(packet.mask, back.mask);
    EXPECT_EQ(std::u16string(259, u'p'), back.scriptPath);
    EXPECT_EQ(u"h\u00e9", back.computerName);
    EXPECT_EQ(2000u, back.syncTimeout);
    EXPECT_EQ("5.4", back.version);
    EXPECT_FALSE(QuvClusterLaunchPacket::decode(bytes, sizeof bytes - 1, back));
}

TEST(QuvClusterLaunchPacket, FullFieldsFromAPeerReadOnlyToTheirLastUnit)
{
    unsigned char bytes[QuvClusterLaunchPacket::SIZE];
    std::memset(bytes, 0x41, sizeof bytes);
    QuvClusterLaunchPacket back;
    ASSERT_TRUE(QuvClusterLaunchPacket::decode(bytes, sizeof bytes, back));
    EXPECT_EQ(259u, back.scriptPath.size());
    EXPECT_EQ(63u, back.computerName.size());
    EXPECT_EQ(31u, back.version.size());
}

TEST(QuvClusterClientInit, RecordAndVersionCheck)
{
    QuvClusterClientInit init;
    init.flags = 0x1400;
    init.clientIndex = 3;
    init.version = "5.4";
    init.info.observerSwitches = 3;
    init.info.representation = 3;
    init.info.colour = 0x0000FF;
    init.info.displayName = "wall-left";
    unsigned char bytes[QuvClusterClientInit::SIZE];
    std::memset(bytes, 0xAA, sizeof bytes);
    init.encode(bytes);
    EXPECT_EQ("00 14 00 00 03 00 00 00 35 2e 34 00 00", hex(bytes, 13));
    EXPECT_EQ("00 00", hex(bytes + 38, 2));
    EXPECT_EQ("03 00 00 00 03 00 00 00 ff 00 00 00 77 61 6c 6c 2d 6c 65 66 74 00", hex(bytes + 40, 22));
    EXPECT_EQ("00", hex(bytes + 115, 1));

    QuvClusterClientInit back;
    ASSERT_TRUE(QuvClusterClientInit::decode(bytes, sizeof bytes, back));
    EXPECT_EQ(0x1400u, back.flags);
    EXPECT_EQ(3u, back.clientIndex);
    EXPECT_EQ("5.4", back.version);
    EXPECT_EQ(0xFFu, back.info.colour);
    EXPECT_EQ("wall-left", back.info.displayName);
    EXPECT_FALSE(QuvClusterClientInit::decode(bytes, sizeof bytes + 1, back));

    struct Case
    {
        const char* sent;
        bool matches;
    };
    const Case versions[] = {{"5.4", true}, {"5.3", false}, {"5.41", false}, {"5.", false}, {"", false}};
    for (const Case& c : versions)
    {
        init.version = c.sent;
        init.encode(bytes);
        EXPECT_EQ(c.matches, QuvClusterClientInit::versionMatches(bytes, "5.4")) << c.sent;
    }
}

TEST(QuvSharedBlockRecord, DefaultsOfANewBlock)
{
    std::vector<unsigned char> bytes(QuvSharedBlockRecord::SIZE, 0xAA);
    QuvSharedBlockRecord().encode(bytes.data());
    EXPECT_EQ("35 21 00 00 00 00 00 00", hex(bytes.data(), 8));
    EXPECT_EQ("00 00 00 00 01 00 00 00 ff ff ff 00 00", hex(bytes.data() + 9860, 13));
    EXPECT_EQ("98 3a 00 00 20 4e 00 00 10 27 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
              hex(bytes.data() + 9936, 32));
    EXPECT_FALSE(QuvSharedBlockRecord::holdsConfiguration(bytes.data()));
}

TEST(QuvSharedBlockRecord, EveryFieldAtItsOffsetAndBack)
{
    QuvSharedBlockRecord block;
    block.port = 9000;
    block.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_MASTER | QuvSharedBlockRecord::FLAG_SYNC;
    block.clientCount = 2;
    block.clientIndex = 61;
    block.position = 1;
    block.masterAddress = 0x7F000001;
    block.clientAddresses[0] = 0xC0A80102;
    block.clientAddresses[62] = 0x0A000003;
    block.clientNames[0] = u"localhost";
    block.clientNames[62] = std::u16string(80, u'n');
    block.observerFile = std::u16string(300, u'o');
    block.exclusionPatterns = std::string(1200, 'x');
    block.info.displayName = "desk";
    block.process = 0x0102030405060708ull;
    block.masterPid = 4242;
    std::vector<unsigned char> bytes(QuvSharedBlockRecord::SIZE, 0xAA);
    block.encode(bytes.data());

    EXPECT_EQ("28 23 00 00 15 00 00 00 02 00 00 00 3d 00 00 00 01 00 00 00 7f 00 00 01 c0 a8 01 02",
              hex(bytes.data(), 28));
    EXPECT_EQ("0a 00 00 03 6c 00 6f 00", hex(bytes.data() + 24 + 4 * 62, 8));
    EXPECT_EQ("6e 00 00 00 6f 00", hex(bytes.data() + 276 + 128 * 62 + 124, 6));
    EXPECT_EQ("6f 00 00 00 78 78", hex(bytes.data() + 8340 + 2 * 258, 6));
    EXPECT_EQ("78 00 00 00 00 00", hex(bytes.data() + 8860 + 998, 6));
    EXPECT_EQ("08 07 06 05 04 03 02 01 92 10 00 00 00 00 00 00", hex(bytes.data() + 9952, 16));
    EXPECT_TRUE(QuvSharedBlockRecord::holdsConfiguration(bytes.data()));

    QuvSharedBlockRecord back = QuvSharedBlockRecord::decode(bytes.data());
    EXPECT_EQ(9000, back.port);
    EXPECT_EQ(0x15u, back.flags);
    EXPECT_EQ(2u, back.clientCount);
    EXPECT_EQ(61u, back.clientIndex);
    EXPECT_EQ(1u, back.position);
    EXPECT_EQ(0x7F000001u, back.masterAddress);
    EXPECT_EQ(0xC0A80102u, back.clientAddresses[0]);
    EXPECT_EQ(0x0A000003u, back.clientAddresses[62]);
    EXPECT_EQ(u"localhost", back.clientNames[0]);
    EXPECT_EQ(std::u16string(63, u'n'), back.clientNames[62]);
    EXPECT_EQ(std::u16string(259, u'o'), back.observerFile);
    EXPECT_EQ(std::string(999, 'x'), back.exclusionPatterns);
    EXPECT_EQ("desk", back.info.displayName);
    EXPECT_EQ(15000u, back.connectTimeout);
    EXPECT_EQ(0x0102030405060708ull, back.process);
    EXPECT_EQ(4242u, back.masterPid);
}

TEST(QuvSharedBlockRecord, Names)
{
    EXPECT_STREQ("Quvane5_x64ClusterMasterSharedMem", QuvSharedBlockRecord::masterBlockName());
    EXPECT_EQ("Quvane5ClusterClientSharedMem_1234", QuvSharedBlockRecord::clientBlockName(1234));
}

TEST(QuvClusterPorts, RemoteClientsStartAtThePortAndLocalOnesAfterTheMaster)
{
    struct Case
    {
        unsigned position;
        bool onMasterMachine;
        std::uint16_t listen;
        std::uint16_t sync;
    };
    const Case cases[] = {
        {0, false, 8501, 8502},
        {1, false, 8503, 8504},
        {0, true, 8503, 8504},
        {1, true, 8505, 8506},
        {62, true, 8501 + 126, 8501 + 127},
    };
    for (const Case& c : cases)
    {
        QuvClusterPorts ports = QuvClusterPorts::forClient(8501, c.position, c.onMasterMachine);
        EXPECT_EQ(c.listen, ports.clientListen) << c.position << " " << c.onMasterMachine;
        EXPECT_EQ(c.sync, ports.clientSync) << c.position << " " << c.onMasterMachine;
        EXPECT_EQ(8501, ports.master);
        EXPECT_EQ(8502, ports.masterSync);
    }
}

} // namespace
