#include "core/Win32Helpers.h"

#include "platform/ModuleBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A 128-byte base block with the image size in centimetres and empty
// descriptors; name blocks are added by `setName`.
class EDIDBlock
{
public:
    EDIDBlock(std::uint8_t widthCm, std::uint8_t heightCm) : _bytes(128, 0)
    {
        const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::memcpy(_bytes.data(), header, sizeof header);
        _bytes[21] = widthCm;
        _bytes[22] = heightCm;
        // A detailed timing descriptor (pixel clock not 0) in the first slot, as
        // real monitors have.
        _bytes[54] = 0x02;
        _bytes[55] = 0x3A;
        for (std::size_t offset : {72u, 90u, 108u})
            setDescriptor(offset, 0x10, ""); // dummy descriptors
    }

    // Makes the descriptor at the offset a display descriptor with the tag and
    // text (13 bytes at most, padded as monitors do).
    void setDescriptor(std::size_t offset, std::uint8_t tag, const std::string& text)
    {
        std::uint8_t* block = _bytes.data() + offset;
        std::memset(block, 0, 18);
        block[3] = tag;
        std::memset(block + 5, ' ', 13);
        std::memcpy(block + 5, text.data(), std::min<std::size_t>(text.size(), 13));
    }
    void setName(std::size_t offset, const std::string& text) { setDescriptor(offset, 0xFC, text); }

    const std::uint8_t* data() const { return _bytes.data(); }
    std::size_t size() const { return _bytes.size(); }
    std::vector<std::uint8_t>& bytes() { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace

TEST(ReadMonitorEDID, BlockWithoutNameGivesSizesAndEmptyName)
{
    EDIDBlock edid(52, 29);
    QuvMonitorEDID monitor;
    monitor.name = u"stale";
    ASSERT_TRUE(quv::readMonitorEDID(edid.data(), edid.size(), monitor));
    EXPECT_DOUBLE_EQ(monitor.widthCm, 52.0);
    EXPECT_DOUBLE_EQ(monitor.heightCm, 29.0);
    EXPECT_TRUE(monitor.name.empty());
}

TEST(ReadMonitorEDID, NameIsCutAtTheLineFeed)
{
    EDIDBlock edid(60, 34);
    edid.setName(90, "QX-2410\n");
    QuvMonitorEDID monitor;
    ASSERT_TRUE(quv::readMonitorEDID(edid.data(), edid.size(), monitor));
    EXPECT_EQ(monitor.name, u"QX-2410");
}

TEST(ReadMonitorEDID, NameWithoutLineFeedFillsTheField)
{
    EDIDBlock edid(60, 34);
    edid.setName(72, "ABCDEFGHIJKLM");
    QuvMonitorEDID monitor;
    ASSERT_TRUE(quv::readMonitorEDID(edid.data(), edid.size(), monitor));
    EXPECT_EQ(monitor.name, u"ABCDEFGHIJKLM");
}

TEST(ReadMonitorEDID, LastOfSeveralNamesWins)
{
    EDIDBlock edid(60, 34);
    edid.setName(72, "First\n");
    edid.setDescriptor(90, 0xFF, "SERIAL123\n"); // a serial number is no name
    edid.setName(108, "Second\n");
    QuvMonitorEDID monitor;
    ASSERT_TRUE(quv::readMonitorEDID(edid.data(), edid.size(), monitor));
    EXPECT_EQ(monitor.name, u"Second");
}

TEST(ReadMonitorEDID, TimingDescriptorIsNoName)
{
    EDIDBlock edid(60, 34);
    // Byte 3 of a timing descriptor can hold 0xFC by chance.
    edid.bytes()[54 + 3] = 0xFC;
    QuvMonitorEDID monitor;
    ASSERT_TRUE(quv::readMonitorEDID(edid.data(), edid.size(), monitor));
    EXPECT_TRUE(monitor.name.empty());
}

TEST(ReadMonitorEDID, BlocksOfAWrongSizeAreRefused)
{
    EDIDBlock edid(60, 34);
    edid.setName(72, "Name\n");
    std::vector<std::uint8_t> withExtensions(edid.bytes());
    withExtensions.resize(256, 0);
    std::vector<std::uint8_t> tooLong(edid.bytes());
    tooLong.resize(1025, 0);

    struct Case
    {
        const char* name;
        const std::uint8_t* data;
        std::size_t size;
        bool expected;
    };
    const Case cases[] = {
        {"null", nullptr, 128, false},
        {"short", edid.data(), 127, false},
        {"base block", edid.data(), 128, true},
        {"with an extension block", withExtensions.data(), withExtensions.size(), true},
        {"too long", tooLong.data(), tooLong.size(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuvMonitorEDID monitor;
        monitor.widthCm = 1;
        monitor.name = u"stale";
        EXPECT_EQ(quv::readMonitorEDID(c.data, c.size, monitor), c.expected);
        if (!c.expected)
        {
            EXPECT_DOUBLE_EQ(monitor.widthCm, 0.0);
            EXPECT_TRUE(monitor.name.empty());
        }
    }
}

TEST(Win32Helpers, ModuleHandleIsTheEngineLibrary)
{
    quv::win::HMODULE module = quv::getModuleHandle();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, quv::platform::moduleBaseOf(reinterpret_cast<const void*>(&quv::readMonitorEDID)));
    // This test program is another module.
    static const int local = 0;
    EXPECT_NE(module, quv::platform::moduleBaseOf(&local));
}

TEST(Win32Helpers, DesktopCompositionIsNeverSwitched)
{
    EXPECT_EQ(quv::setDesktopComposition(false), 0);
    EXPECT_EQ(quv::setDesktopComposition(false), 0);
    EXPECT_EQ(quv::setDesktopComposition(true), 0);
}

TEST(Win32Helpers, ActivatingNoWindowFails)
{
    EXPECT_FALSE(quv::activateWindow(0));
}
