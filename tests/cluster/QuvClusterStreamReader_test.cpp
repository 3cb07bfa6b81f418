// Cutting a cluster connection's byte stream into records, whatever pieces
// the bytes arrive in, and refusing a record too large to hold.

#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterStreamReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

QuvClusterStreamReader commandReader()
{
    return QuvClusterStreamReader(QuvClusterCommandHeader::SIZE, QuvClusterCommandHeader::OFFSET_LENGTH);
}

std::vector<unsigned char> printRecord(const char* text, std::uint64_t mask)
{
    QuvCommandRecord record;
    record.command = 87;
    record.message = text;
    record.messageSize = static_cast<int>(std::strlen(text));
    std::vector<unsigned char> out;
    appendCommandRecord(out, record, mask);
    return out;
}

TEST(QuvClusterStreamReader, ARecordSentByteByByteComesOutOnceWhole)
{
    std::vector<unsigned char> bytes = printRecord("hello", 2);
    QuvClusterStreamReader reader = commandReader();
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    {
        reader.append(&bytes[i], 1);
        ASSERT_EQ(QuvClusterStreamReader::NEED_MORE, reader.next()) << i;
    }
    reader.append(&bytes.back(), 1);
    ASSERT_EQ(QuvClusterStreamReader::RECORD, reader.next());
    EXPECT_EQ(87u, QuvClusterCommandHeader::decode(reader.header()).command);
    EXPECT_STREQ("hello", reader.body());
    EXPECT_EQ(5u, reader.bodySize());
    EXPECT_EQ(QuvClusterStreamReader::NEED_MORE, reader.next());
    EXPECT_EQ(0u, reader.pending());
}

TEST(QuvClusterStreamReader, RecordsOfOneChunkComeOutInOrder)
{
    std::vector<unsigned char> stream = printRecord("a", 2);
    std::vector<unsigned char> second = printRecord("", 4); // no message
    std::vector<unsigned char> third = printRecord("ccc", 8);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.begin() + 10);
    QuvClusterStreamReader reader = commandReader();
    reader.append(stream.data(), stream.size());
    ASSERT_EQ(QuvClusterStreamReader::RECORD, reader.next());
    EXPECT_STREQ("a", reader.body());
    ASSERT_EQ(QuvClusterStreamReader::RECORD, reader.next());
    EXPECT_EQ(4u, QuvClusterCommandHeader::decode(reader.header()).mask);
    EXPECT_STREQ("", reader.body());
    EXPECT_EQ(0u, reader.bodySize());
    EXPECT_EQ(QuvClusterStreamReader::NEED_MORE, reader.next());
    reader.append(third.data() + 10, third.size() - 10);
    ASSERT_EQ(QuvClusterStreamReader::RECORD, reader.next());
    EXPECT_STREQ("ccc", reader.body());
}

TEST(QuvClusterStreamReader, ABodyEndsInAZeroWhateverThePeerSent)
{
    std::vector<unsigned char> bytes = printRecord("abc", 2);
    bytes.back() = 'Z';
    QuvClusterStreamReader reader = commandReader();
    reader.append(bytes.data(), bytes.size());
    ASSERT_EQ(QuvClusterStreamReader::RECORD, reader.next());
    EXPECT_EQ(std::string("abc"), std::string(reader.body(), reader.bodySize() + 1).c_str());
    EXPECT_EQ('\0', reader.body()[3]);
}

TEST(QuvClusterStreamReader, LengthsAboveTheLimitAreRefusedForGood)
{
    struct Case
    {
        std::uint32_t length;
        QuvClusterStreamReader::Result result;
    };
    const std::uint32_t limit = static_cast<std::uint32_t>(QuvClusterStreamReader::LIMIT);
    const Case cases[] = {
        {limit + 1, QuvClusterStreamReader::NEED_MORE}, // a body of exactly 64 MiB may come
        {limit + 2, QuvClusterStreamReader::REFUSED},
        {0xFFFFFFFFu, QuvClusterStreamReader::REFUSED},
    };
    for (const Case& c : cases)
    {
        QuvClusterClientMessage message;
        message.kind = QuvClusterClientMessage::KIND_EVENT;
        unsigned char header[QuvClusterClientMessage::SIZE];
        message.length = c.length;
        message.encode(header);
        QuvClusterStreamReader reader(QuvClusterClientMessage::SIZE, QuvClusterClientMessage::OFFSET_LENGTH);
        reader.append(header, sizeof header);
        EXPECT_EQ(c.result, reader.next()) << c.length;
        if (c.result == QuvClusterStreamReader::REFUSED)
        {
            EXPECT_EQ(c.length, reader.refusedLength());
            reader.append(header, sizeof header);
            EXPECT_EQ(QuvClusterStreamReader::REFUSED, reader.next());
        }
    }
}

} // namespace
