#include "platform/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <vector>

namespace {

TEST(StringUtilsTest, TrimNarrow)
{
    struct Case { std::string text, set, left, right, both; };
    const Case cases[] = {
        {"  a b  ", " ", "a b  ", "  a b", "a b"},
        {"\t a\t", " \t", "a\t", "\t a", "a"},
        {"xxx", "x", "", "", ""},
        {"", " ", "", "", ""},
        {"abc", "", "abc", "abc", "abc"},
        {"abc", "ac", "bc", "ab", "b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("text '" + c.text + "' set '" + c.set + "'");
        EXPECT_EQ(quv::trimLeft(c.text, c.set), c.left);
        EXPECT_EQ(quv::trimRight(c.text, c.set), c.right);
        EXPECT_EQ(quv::trim(c.text, c.set), c.both);
    }
}

TEST(StringUtilsTest, TrimWide)
{
    EXPECT_EQ(quv::trimLeft(u" \x00E9 ", u" "), u"\x00E9 ");
    EXPECT_EQ(quv::trimRight(u" \x00E9 ", u" "), u" \x00E9");
    EXPECT_EQ(quv::trim(u" \x00E9 ", u" "), u"\x00E9");
    EXPECT_EQ(quv::trim(u"\x00E9\x00E9", u"\x00E9"), u"");
}

TEST(StringUtilsTest, StartsWith)
{
    struct Case { std::u16string text, prefix; bool expected; };
    const Case cases[] = {
        {u"abc", u"ab", true},
        {u"abc", u"abc", true},
        {u"abc", u"", true},
        {u"", u"", true},
        {u"ab", u"abc", false},
        {u"abc", u"b", false},
        {u"", u"a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::startsWith(c.text, c.prefix), c.expected) << c.text.size() << "/" << c.prefix.size();
}

TEST(StringUtilsTest, ReplaceAll)
{
    struct Case { std::string text, search, replacement, expected; };
    const Case cases[] = {
        {"a.b.c", ".", "::", "a::b::c"},
        {"aaa", "a", "aa", "aaaaaa"},   // the replacement holds the search text
        {"xaax", "aa", "a", "xax"},
        {"abab", "ab", "", ""},
        {"abc", "z", "x", "abc"},
        {"abc", "", "x", "abc"},        // empty search: nothing to find
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        quv::replaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << "'" << c.text << "' '" << c.search << "' -> '" << c.replacement << "'";
    }
}

TEST(StringUtilsTest, Format)
{
    EXPECT_EQ(quv::format("%d-%s-%.2f", 7, "x", 2.5), "7-x-2.50");
    EXPECT_EQ(quv::format("%s", ""), "");
    EXPECT_EQ(quv::format(nullptr), "");
    const std::string longText(5000, 'q');
    EXPECT_EQ(quv::format("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(StringUtilsTest, ToLower)
{
    EXPECT_EQ(quv::toLower("AbC-1_Z"), "abc-1_z");
    // UTF-8 E-acute and a Latin-1 E-acute byte: bytes from 0x80 up stay.
    EXPECT_EQ(quv::toLower("\xC3\x89T\xC9"), "\xC3\x89t\xC9");
    EXPECT_EQ(quv::toLower(u"AbC"), u"abc");
    // A surrogate pair (U+1D400, a mathematical capital A) is left alone.
    EXPECT_EQ(quv::toLower(u"\U0001D400A"), u"\U0001D400a");
}

TEST(StringUtilsTest, SplitNarrow)
{
    struct Case { std::string text, separator; int count; std::list<std::string> expected; };
    const Case cases[] = {
        {"a,b,,c", ",", -1, {"a", "b", "", "c"}},
        {"a,b,,c", ",", 1, {"a", "b,,c"}},
        {"a,b,,c", ",", 0, {"a,b,,c"}},
        {"a,b,,c", ",", 10, {"a", "b", "", "c"}},
        {"a,", ",", -1, {"a", ""}},
        {",a", ",", -1, {"", "a"}},
        {"", ",", -1, {""}},
        {"a::b:c", "::", -1, {"a", "b:c"}},
        {"abc", "", -1, {}},
    };
    for (const Case& c : cases)
    {
        std::list<std::string> pieces{"left over"};
        quv::split(pieces, c.text, c.separator, c.count);
        EXPECT_EQ(pieces, c.expected) << "'" << c.text << "' at '" << c.separator << "' count " << c.count;
    }
}

TEST(StringUtilsTest, SplitWide)
{
    std::list<std::u16string> pieces{u"left over"};
    quv::split(pieces, u"a,b,,c", u",", -1);
    EXPECT_EQ(pieces, (std::list<std::u16string>{u"a", u"b", u"", u"c"}));
    quv::split(pieces, u"a,b,,c", u",", 1);
    EXPECT_EQ(pieces, (std::list<std::u16string>{u"a", u"b,,c"}));
    quv::split(pieces, u"a,b", u"", -1);
    EXPECT_TRUE(pieces.empty());
}

TEST(StringUtilsTest, ToInt)
{
    const int fallback = -77;
    struct Case { std::string text; int expected; };
    const Case cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"010", 8},
        {"42", 42},
        {" 42", 42},
        {"-5", -5},
        {"+5", 5},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"99999999999", fallback},
        {"99999999999999999999999", fallback},
        {"12 ", fallback},
        {"12abc", fallback},
        {"0x", fallback},
        {"abc", fallback},
        {"", fallback},
        {std::string("1\0" "2", 3), fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::toInt(c.text, fallback), c.expected) << "'" << c.text << "'";
}

TEST(StringUtilsTest, ToFloat)
{
    const float fallback = -7.5f;
    struct Case { std::string text; float expected; };
    const Case cases[] = {
        {"2.5", 2.5f},
        {" -0.25", -0.25f},
        {"3e2", 300.0f},
        {"3.4e38", 3.4e38f},
        {"1e39", fallback},
        {"-1e39", fallback},
        {"1e999", fallback},
        {"1e-50", 0.0f},   // underflow keeps what strtod gives, narrowed
        {"2.5 ", fallback},
        {"2.5x", fallback},
        {"x", fallback},
        {"", fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::toFloat(c.text, fallback), c.expected) << "'" << c.text << "'";
}

TEST(StringUtilsTest, GetLineSplitsAtEveryLineEnd)
{
    struct Case { std::string bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\r\n\n", {"", "", ""}},
        {"\n\r", {"", ""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        std::istringstream in(c.bytes);
        std::vector<std::string> lines;
        std::string line = "stale";
        while (quv::getLine(in, line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(in.eof());
        EXPECT_EQ(line, "");
    }
}

TEST(StringUtilsTest, GetLineReturnsLastLineWithoutEndBeforeReportingEndOfFile)
{
    std::istringstream in("a\nlast");
    std::string line;
    ASSERT_TRUE(quv::getLine(in, line));
    ASSERT_TRUE(quv::getLine(in, line));
    EXPECT_EQ(line, "last");
    EXPECT_TRUE(in.good());
    EXPECT_FALSE(quv::getLine(in, line));
    EXPECT_TRUE(in.eof());
}

TEST(StringUtilsTest, GetLineKeepsLeadingBlanks)
{
    std::istringstream in("  \ta\n");
    std::string line;
    quv::getLine(in, line);
    EXPECT_EQ(line, "  \ta");
}

TEST(StringUtilsTest, ByteOrderMarkInText)
{
    struct Case { std::string text; bool has; std::string skipped; };
    const Case cases[] = {
        {"\xEF\xBB\xBFname", true, "name"},
        {"\xEF\xBB\xBF", true, ""},
        {"\xEF\xBB", false, "\xEF\xBB"},
        {"\xEF\xBBx", false, "\xEF\xBBx"},
        {"x\xEF\xBB\xBF", false, "x\xEF\xBB\xBF"},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(quv::hasByteOrderMark(c.text), c.has);
        std::string text = c.text;
        quv::skipByteOrderMark(text);
        EXPECT_EQ(text, c.skipped);
    }
}

TEST(StringUtilsTest, ByteOrderMarkInStream)
{
    struct Case { std::string bytes; std::string rest; };
    const Case cases[] = {
        {"\xEF\xBB\xBFname", "name"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBBx", "\xEF\xBBx"},   // seeks back over a partial match
        {"\xEF\xBB", "\xEF\xBB"},     // ends inside the mark
        {"name", "name"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        std::istringstream in(c.bytes);
        quv::skipByteOrderMark(in);
        EXPECT_FALSE(in.fail());
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(StringUtilsTest, ByteOrderMarkInStreamGoesBackToWhereItStarted)
{
    std::istringstream in("ab\xEF\xBBz");
    in.get();
    quv::skipByteOrderMark(in);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, "b\xEF\xBBz");
}

TEST(StringUtilsTest, IsValidFileName)
{
    struct Case { std::string text; bool valid; };
    const Case cases[] = {
        {"models/tree.osg", true},
        {"C:\\data\\x.osg", true},
        {"", true},
        {"caf\xC3\xA9.osg", true},   // non-ASCII UTF-8 is a name, not inline text
        {"\xE6\x97\xA5\xE6\x9C\xAC.png", true},
        {"a b~!.x", true},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"line\nbreak", false},
        {"a\tb", false},
        {"a\x1F", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::isValidFileName(c.text), c.valid) << ::testing::PrintToString(c.text);
}

TEST(StringUtilsTest, ListSeparatorsToBlanks)
{
    EXPECT_EQ(quv::listSeparatorsToBlanks("(1,\t2)[3]"), " 1  2) 3]");
    EXPECT_EQ(quv::listSeparatorsToBlanks(""), "");
}

TEST(StringUtilsTest, SetNamedFlagAppliesEachModeInTurn)
{
    struct Step { int mode; const char* name; std::set<std::string> after; };
    const Step steps[] = {
        {1, "a", {"a"}},
        {1, "a", {"a"}},
        {7, "b", {"a", "b"}},
        {-1, "a", {"b"}},
        {-1, "a", {"a", "b"}},
        {0, "a", {"b"}},
        {0, "a", {"b"}},
        {1, nullptr, {"", "b"}},
        {-1, "", {"b"}},
        {-1, nullptr, {"", "b"}},
    };
    std::set<std::string> flags;
    int index = 0;
    for (const Step& step : steps)
    {
        quv::setNamedFlag(flags, step.mode, step.name);
        EXPECT_EQ(flags, step.after) << "step " << index++;
    }
}

} // namespace
