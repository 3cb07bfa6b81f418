#include "platform/Encoding.h"

#include <gtest/gtest.h>

namespace {

const char16_t R = 0xFFFD;
const std::string utf8Replacement = "\xEF\xBF\xBD";

TEST(EncodingTest, RoundTrip)
{
    struct Case { std::string utf8; std::u16string wide; };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xDF\xBF", u"\u07FF"},              // last two-byte value
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},          // last three-byte value
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // above U+FFFF: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a\xF0\x90\x80\x80z", u"a\U00010000z"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        EXPECT_EQ(quv::toWide(c.utf8), c.wide);
        EXPECT_EQ(quv::toWide(c.utf8.c_str()), c.wide);
        EXPECT_EQ(quv::toUtf8(c.wide), c.utf8);
        EXPECT_EQ(quv::toUtf8(c.wide.c_str()), c.utf8);
        EXPECT_TRUE(quv::isWellFormedUtf16(c.wide));
    }
}

TEST(EncodingTest, InvalidUtf8BecomesReplacementCharacters)
{
    struct Case { std::string utf8; std::u16string wide; };
    const Case cases[] = {
        {"\xC3(", {R, u'('}},                 // continuation missing
        {"\xE2\x82", {R}},                    // cut at the end
        {"\xF0\x9F\x98" "a", {R, u'a'}},
        {"\x80" "a", {R, u'a'}},              // stray continuation
        {"\xFF\xFE", {R, R}},
        {"\xC0\xAF", {R, R}},                 // overlong '/'
        {"\xE0\x80\xAF", {R, R, R}},          // overlong '/'
        {"\xED\xA0\x80", {R, R, R}},          // encoded surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},   // above U+10FFFF
        {"a\xC3\xA9\xE9z", {u'a', u'\u00E9', R, u'z'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::toWide(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
}

TEST(EncodingTest, UnpairedSurrogatesBecomeReplacementCharacters)
{
    struct Case { std::u16string wide; std::string utf8; };
    const Case cases[] = {
        {{0xD800}, utf8Replacement},
        {{0xDC00, u'x'}, utf8Replacement + "x"},
        {{u'x', 0xD83D}, "x" + utf8Replacement},
        {{0xD83D, u'x'}, utf8Replacement + "x"},
        {{0xDE00, 0xD83D}, utf8Replacement + utf8Replacement},   // pair in the wrong order
        {{0xD83D, 0xD83D, 0xDE00}, utf8Replacement + "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(quv::toUtf8(c.wide), c.utf8) << ::testing::PrintToString(c.utf8);
        EXPECT_FALSE(quv::isWellFormedUtf16(c.wide)) << ::testing::PrintToString(c.utf8);
    }
}

TEST(EncodingTest, NullGivesEmptyText)
{
    EXPECT_EQ(quv::toUtf8(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(quv::toWide(static_cast<const char*>(nullptr)), u"");
}

} // namespace
