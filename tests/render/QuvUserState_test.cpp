// The byte layer of the user-state record: little-endian fields written and
// read byte by byte, and reads that stop at the end of the block.

#include "render/QuvUserState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(QuvUserState, FieldsAreLittleEndianWithoutGaps)
{
    Bytes out;
    QuvUserStateWriter writer(out);
    writer.u32(0x01020304u);
    writer.f32(1.0f);
    writer.f32(-3.0f);
    writer.text("ab");
    const unsigned char raw[2] = {0xFF, 0x00};
    writer.bytes(raw, 2);
    writer.bytes(nullptr, 0);
    EXPECT_EQ((Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x40, 0xC0, 0x03, 0x00, 0x00, 0x00,
                     'a', 'b', 0x00, 0xFF, 0x00}),
              out);
}

TEST(QuvUserState, ReadsBackWhatWasWrittenFromAnyAddress)
{
    Bytes out{0xAB}; // the record starts at an odd address
    QuvUserStateWriter writer(out);
    writer.u32(4000000000u);
    writer.f32(0.15625f);
    writer.text(std::string("x\0y", 3));
    QuvUserStateReader reader(out.data() + 1, out.size() - 1);
    std::uint32_t u = 0;
    float f = 0.0f;
    std::string text;
    ASSERT_TRUE(reader.u32(u));
    ASSERT_TRUE(reader.f32(f));
    ASSERT_TRUE(reader.text(text));
    EXPECT_EQ(4000000000u, u);
    EXPECT_EQ(0.15625f, f);
    EXPECT_EQ(std::string("x\0y", 3), text);
    EXPECT_EQ(0u, reader.remaining());
    EXPECT_FALSE(reader.u32(u));
}

TEST(QuvUserState, ReadsNeverPassTheEnd)
{
    const Bytes three{1, 2, 3};
    QuvUserStateReader shortRead(three.data(), three.size());
    std::uint32_t u = 7;
    EXPECT_FALSE(shortRead.u32(u));
    EXPECT_EQ(7u, u);
    EXPECT_EQ(3u, shortRead.remaining());

    const Bytes emptyText{0, 0, 0, 0, 'a'};
    QuvUserStateReader zero(emptyText.data(), emptyText.size());
    std::string text;
    EXPECT_FALSE(zero.text(text));

    const Bytes longText{3, 0, 0, 0, 'a', 0};
    QuvUserStateReader tooLong(longText.data(), longText.size());
    EXPECT_FALSE(tooLong.text(text));

    const Bytes block{1, 2};
    QuvUserStateReader blocks(block.data(), block.size());
    Bytes value;
    EXPECT_FALSE(blocks.bytes(value, 3));
    EXPECT_TRUE(blocks.bytes(value, 2));
    EXPECT_EQ(block, value);
    EXPECT_TRUE(blocks.bytes(value, 0));
    EXPECT_TRUE(value.empty());
}

} // namespace
