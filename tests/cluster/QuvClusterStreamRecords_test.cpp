// The records of the cluster's TCP connections, byte for byte: the forwarded
// command records (the script's and the cluster's own) and the clients'
// messages.

#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterRecords.h"
#include "tests/cluster/ClusterBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using clustertest::hex;

namespace {

QuvCommandRecord commandRecord(int command, int param1, int param2, float x, float y, float z, float q,
                               const char* message, int messageSize)
{
    QuvCommandRecord r;
    r.command = command;
    r.param1 = param1;
    r.param2 = param2;
    r.x = x;
    r.y = y;
    r.z = z;
    r.q = q;
    r.message = message;
    r.messageSize = messageSize;
    return r;
}

std::vector<unsigned char> bytesOf(const QuvCommandRecord& record, std::uint64_t mask)
{
    std::vector<unsigned char> out;
    appendCommandRecord(out, record, mask);
    return out;
}

const char* const FIELDS_87 = "57 00 00 00 fe ff ff ff 04 03 02 01 00 00 80 3f 00 00 00 c0 00 00 00 3f 00 00 00 00";

TEST(QuvClusterCommandRecord, MessagesTravelWithTheirNulAndEmptyOnesWithout)
{
    struct Case
    {
        const char* name;
        const char* message;
        int messageSize;
        std::string expected;
    };
    const std::string head = "06 00 00 00 00 00 00 00 ";
    const Case cases[] = {
        {"message", "hi", 2, head + "03 00 00 00 " + FIELDS_87 + " 68 69 00"},
        {"pointer with length 0", "hi", 0, head + "00 00 00 00 " + FIELDS_87},
        {"no pointer", nullptr, 5, head + "00 00 00 00 " + FIELDS_87},
        {"negative length", "hi", -1, head + "00 00 00 00 " + FIELDS_87},
    };
    for (const Case& c : cases)
    {
        QuvCommandRecord record = commandRecord(87, -2, 0x01020304, 1.0f, -2.0f, 0.5f, 0.0f, c.message, c.messageSize);
        EXPECT_EQ(c.expected, hex(bytesOf(record, 0x6))) << c.name;
    }
}

TEST(QuvClusterCommandRecord, HeaderDecodesToTheRecordItWasMadeFrom)
{
    QuvCommandRecord record = commandRecord(405, std::numeric_limits<int>::min(), -1, -0.0f, 1e30f, -3.5f, 7.25f,
                                            "text", 4);
    std::vector<unsigned char> bytes = bytesOf(record, ~std::uint64_t(0));
    ASSERT_EQ(QuvClusterCommandHeader::SIZE + 5, bytes.size());
    QuvClusterCommandHeader header = QuvClusterCommandHeader::decode(bytes.data());
    EXPECT_EQ(~std::uint64_t(0), header.mask);
    EXPECT_EQ(5u, header.length);
    QuvCommandRecord back = header.toRecord(reinterpret_cast<const char*>(bytes.data()) + 40, 4);
    EXPECT_EQ(405, back.command);
    EXPECT_EQ(std::numeric_limits<int>::min(), back.param1);
    EXPECT_EQ(-1, back.param2);
    EXPECT_TRUE(std::signbit(back.x));
    EXPECT_EQ(1e30f, back.y);
    EXPECT_EQ(-3.5f, back.z);
    EXPECT_EQ(7.25f, back.q);
    EXPECT_STREQ("text", back.message);
    EXPECT_EQ(4, back.messageSize);

    QuvCommandRecord bare = header.toRecord(nullptr, 0);
    EXPECT_STREQ("", bare.message);
    EXPECT_EQ(0, bare.messageSize);
}

TEST(QuvClusterCommandRecord, TheClusterOwnRecords)
{
    const std::string zeros16 = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    struct Case
    {
        const char* name;
        QuvCommandRecord record;
        std::string expected; // after the mask and the length
    };
    const Case cases[] = {
        {"quit", QuvClusterRecords::quit(), "3f 00 00 00 00 00 00 00 00 00 00 00 " + zeros16},
        {"desktop composition off", QuvClusterRecords::desktopCompositionOff(),
         "5c 00 00 00 01 00 00 00 00 00 00 00 " + zeros16},
        {"end of frame", QuvClusterRecords::endOfFrame(7, 5), "46 01 00 00 07 00 00 00 05 00 00 00 " + zeros16},
        {"frame rate", QuvClusterRecords::displayReport(8, 60), "4d 01 00 00 08 00 00 00 3c 00 00 00 " + zeros16},
        {"draw mode", QuvClusterRecords::displayReport(9, 2), "4d 01 00 00 09 00 00 00 02 00 00 00 " + zeros16},
        {"begin frame", QuvClusterRecords::beginFrame(1.5, 0.25),
         "54 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 f8 3f 00 00 00 00 00 00 d0 3f"},
        {"core update", QuvClusterRecords::coreUpdate(), "54 01 00 00 01 00 00 00 00 00 00 00 " + zeros16},
    };
    for (const Case& c : cases)
        EXPECT_EQ("ff ff ff ff ff ff ff ff 00 00 00 00 " + c.expected, hex(bytesOf(c.record, ~std::uint64_t(0))))
            << c.name;
}

TEST(QuvClusterCommandRecord, BeginFrameTimesSurviveTheWire)
{
    const double stamps[][2] = {{0.0, 0.0}, {1234567.890123456789, 1.0 / 60.0}, {-1e300, 5e-324}};
    for (const auto& stamp : stamps)
    {
        std::vector<unsigned char> bytes = bytesOf(QuvClusterRecords::beginFrame(stamp[0], stamp[1]), 2);
        QuvCommandRecord received = QuvClusterCommandHeader::decode(bytes.data()).toRecord(nullptr, 0);
        double timeStamp = 0, elapsed = 0;
        QuvClusterRecords::frameTimes(received, timeStamp, elapsed);
        EXPECT_EQ(stamp[0], timeStamp);
        EXPECT_EQ(stamp[1], elapsed);
    }
}

TEST(QuvClusterClientMessage, EventMessagesByteForByte)
{
    QuvClusterClientMessage move;
    move.clientIndex = 2;
    move.kind = QuvClusterClientMessage::KIND_EVENT;
    move.eventId = 23;
    move.reals[0] = 0.25f;
    move.reals[1] = 0.75f;
    move.reals[2] = 3.0f;
    move.reals[3] = -1.0f;
    std::vector<unsigned char> out;
    appendClientMessage(out, move, nullptr, 0);
    EXPECT_EQ("02 00 00 00 00 00 00 00 01 00 00 00 17 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 80 3e 00 00 40 3f 00 00 40 40 00 00 80 bf 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00",
              hex(out));

    QuvClusterClientMessage textbox;
    textbox.clientIndex = 62;
    textbox.kind = QuvClusterClientMessage::KIND_EVENT;
    textbox.eventId = 15;
    textbox.values[0] = 12;
    textbox.values[1] = -3;
    textbox.length = 99; // replaced by the payload's
    const unsigned char payload[] = {'a', 0x1F, 'b'};
    out.clear();
    appendClientMessage(out, textbox, payload, sizeof payload);
    ASSERT_EQ(QuvClusterClientMessage::SIZE + 4, out.size());
    EXPECT_EQ("3e 00 00 00 04 00 00 00 01 00 00 00 0f 00 00 00 0c 00 00 00 fd ff ff ff 00 00 00 00",
              hex(out.data(), 28));
    EXPECT_EQ("61 1f 62 00", hex(out.data() + 72, 4));
}

TEST(QuvClusterClientMessage, ViewMessageDecodesToItsFields)
{
    QuvClusterClientMessage view;
    view.clientIndex = 4;
    view.kind = QuvClusterClientMessage::KIND_VIEW;
    const float reals[7] = {1.0f, -2.0f, 3.5f, 0.0f, 0.5f, -0.5f, 0.70710677f};
    std::copy(reals, reals + 7, view.reals);
    std::vector<unsigned char> out;
    appendClientMessage(out, view, nullptr, 0);
    ASSERT_EQ(QuvClusterClientMessage::SIZE, out.size());
    QuvClusterClientMessage back = QuvClusterClientMessage::decode(out.data());
    EXPECT_EQ(4u, back.clientIndex);
    EXPECT_EQ(0u, back.length);
    EXPECT_EQ(4u, back.kind);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(reals[i], back.reals[i]) << i;
}

} // namespace
