#include "core/QuvOptions.h"

#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Loads configuration text written to t.cfg in a fresh working directory,
// passing the bare name so the error line shows it as given.
class QuvOptionsFileTest : public ::testing::Test
{
protected:
    QuvOptionsFileTest() : _cwd(_dir.path()), options(new QuvOptions) {}

    void load(const std::string& bytes)
    {
        _dir.write("t.cfg", bytes);
        options->load("t.cfg");
    }

    quvtest::TempDir _dir;
    quvtest::ChangeDir _cwd;
    quvtest::NotifyCapture log;
    osg::ref_ptr<QuvOptions> options;
};

TEST_F(QuvOptionsFileTest, ReadsEachLineForm)
{
    struct Case { const char* what; std::string bytes; Pairs stored; std::vector<std::string> absent; };
    const Case cases[] = {
        {"byte-order mark, first line only", "\xEF\xBB\xBFquv.logLevel = LOG_INFO\n\xEF\xBB\xBF" "b=1\n",
            {{"quv.logLevel", "LOG_INFO"}, {"\xEF\xBB\xBF" "b", "1"}}, {"\xEF\xBB\xBFquv.logLevel", "b"}},
        {"blanks and tabs", "a=value\nb = value\n  \tc\t=\tvalue \t\n", {{"a", "value"}, {"b", "value"}, {"c", "value"}}, {}},
        {"quotes", "q1 = \" x y \"\nq2 = \"\"\nq3 = \"a\nq4 = \"\nq5 = \"\"x\"\"\n",
            {{"q1", " x y "}, {"q2", ""}, {"q3", "\"a"}, {"q4", "\""}, {"q5", "\"x\""}}, {}},
        {"empty values", "e1 =\ne2 =  \t\ne3=", {{"e1", ""}, {"e2", ""}, {"e3", ""}}, {}},
        {"CR line ends", "a=1\rb=2\r\rc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {}},
        {"CR LF line ends", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}, {}},
        {"comments and blank lines", "# c = 1\n  \t# d\n\n \t \nx = a # b\n", {{"x", "a # b"}}, {"c", "#", "d"}},
        {"NUL starts a blank line", std::string("\0junk\nz=1\n", 10), {{"z", "1"}}, {}},
        {"later line wins", "a=1\na=2", {{"a", "2"}}, {}},
        {"empty name", "=x\n = y\ny=1\n", {{"y", "1"}}, {""}},
        {"value keeps inner blanks and equals", "path = C:\\a b\\c=d \n", {{"path", "C:\\a b\\c=d"}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        options = new QuvOptions;
        log.clear();
        load(c.bytes);
        for (const auto& [name, value] : c.stored)
            EXPECT_EQ(options->find(name.c_str()), value) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(options->has(name.c_str())) << name;
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(QuvOptionsFileTest, StopsAtTheFirstInvalidLine)
{
    struct Case { const char* what; std::string bytes; int line; std::vector<std::string> kept, unread; };
    const Case cases[] = {
        {"name alone", "a=1\nb=2\n# c=3\nname\nd=4\n", 4, {"a", "b"}, {"d", "name"}},
        {"name and word", "a=1\nb=2\nc=3\nname word\nd=4\n", 4, {"a", "b", "c"}, {"d", "name"}},
        {"name and blanks", "a=1\n\n\nname  \t\nd=4\n", 4, {"a"}, {"d", "name"}},
        {"CR line ends", "a=1\r\r\rx\ry=1", 4, {"a"}, {"x", "y"}},
        {"first line", "\xEF\xBB\xBFoops\na=1\n", 1, {}, {"a", "oops"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        options = new QuvOptions;
        log.clear();
        load(c.bytes);
        EXPECT_EQ(log.lines(),
            std::vector<std::string>{"** ERROR: t.cfg(" + std::to_string(c.line) + "): Invalid syntax."});
        for (const std::string& name : c.kept)
            EXPECT_TRUE(options->has(name.c_str())) << name;
        for (const std::string& name : c.unread)
            EXPECT_FALSE(options->has(name.c_str())) << name;
    }
}

TEST_F(QuvOptionsFileTest, FileOverridesEarlierValuesAndMissingFileChangesNothing)
{
    options->set("a", "script");
    options->set("keep", "1");
    load("a = file\n");
    EXPECT_EQ(options->get("a"), "file");
    options->load("missing.cfg");
    EXPECT_EQ(options->get("a"), "file");
    EXPECT_EQ(options->get("keep"), "1");
    EXPECT_EQ(log.text(), "");
}

class QuvOptionsTest : public ::testing::Test
{
protected:
    QuvOptions options;
};

TEST_F(QuvOptionsTest, SetGetAndErase)
{
    EXPECT_FALSE(options.has("a"));
    EXPECT_EQ(options.find("a"), std::nullopt);
    EXPECT_EQ(options.get("a", "dflt"), "dflt");
    EXPECT_EQ(options.get("a", nullptr), "");
    EXPECT_EQ(options.get("a"), "");

    EXPECT_TRUE(options.set("a", "1"));
    EXPECT_TRUE(options.set("a", "2"));
    EXPECT_EQ(options.get("a", "dflt"), "2");
    EXPECT_FALSE(options.has("A"));

    EXPECT_TRUE(options.set("a", nullptr));
    EXPECT_FALSE(options.has("a"));
    EXPECT_EQ(options.get("a", "dflt"), "dflt");
    EXPECT_TRUE(options.set("never", nullptr));
}

TEST_F(QuvOptionsTest, NullAndEmptyNamesAreAbsent)
{
    EXPECT_FALSE(options.set(nullptr, "x"));
    EXPECT_FALSE(options.set("", "x"));
    EXPECT_FALSE(options.setInt("", 1));
    for (const char* name : {static_cast<const char*>(nullptr), ""})
    {
        EXPECT_FALSE(options.has(name));
        EXPECT_EQ(options.find(name), std::nullopt);
        EXPECT_EQ(options.get(name, "d"), "d");
        EXPECT_EQ(options.getInt(name, 5), 5);
        int out = 9;
        EXPECT_FALSE(options.getInts(name, &out, 1));
    }
}

TEST_F(QuvOptionsTest, SetIntStoresDecimalText)
{
    EXPECT_TRUE(options.setInt("n", -1234567));
    EXPECT_EQ(options.get("n"), "-1234567");
}

TEST_F(QuvOptionsTest, GetInt)
{
    const int fallback = -9;
    struct Case { std::string text; int expected; };
    const Case cases[] = {
        {"42", 42},
        {" 42", 42},
        {"-3", -3},
        {"7.9", 7},
        {"12abc", 12},
        {"0x10", 0},
        {"TRUE", 1},
        {"False", 0},
        {"true ", fallback},   // the whole text must be the word
        {"yes", fallback},
        {"", fallback},
        {"99999999999", fallback},
    };
    for (const Case& c : cases)
    {
        options.set("n", c.text.c_str());
        EXPECT_EQ(options.getInt("n", fallback), c.expected) << "'" << c.text << "'";
    }
    EXPECT_EQ(options.getInt("absent", fallback), fallback);
}

TEST_F(QuvOptionsTest, GetFloatAndDouble)
{
    struct Case { std::string text; float asFloat; double asDouble; };
    const Case cases[] = {
        {"2.5", 2.5f, 2.5},
        {"-1e2x", -100.0f, -100.0},
        {"tRuE", 1.0f, 1.0},
        {"FALSE", 0.0f, 0.0},
        {"1e39", -1.0f, 1e39},   // beyond float only
        {"abc", -1.0f, -1.0},
    };
    for (const Case& c : cases)
    {
        options.set("x", c.text.c_str());
        EXPECT_EQ(options.getFloat("x", -1.0f), c.asFloat) << "'" << c.text << "'";
        EXPECT_EQ(options.getDouble("x", -1.0), c.asDouble) << "'" << c.text << "'";
    }
    EXPECT_EQ(options.getFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(options.getDouble("absent", 0.5), 0.5);
}

TEST_F(QuvOptionsTest, GetInts)
{
    const int untouched = -1;
    struct Case { std::string text; unsigned n; bool result; std::vector<int> out; };
    const Case cases[] = {
        {"(1, 2, 3)", 3, true, {1, 2, 3, untouched}},
        {"[1,2,3]", 3, true, {1, 2, 3, untouched}},
        {"1\t2\t3 4", 3, true, {1, 2, 3, untouched}},
        {"1 2", 3, false, {1, 2, untouched, untouched}},
        {"1.5 2", 2, false, {1, untouched, untouched, untouched}},
        {"x", 0, true, {untouched, untouched, untouched, untouched}},
        {"", 0, true, {untouched, untouched, untouched, untouched}},
        {"", 1, false, {untouched, untouched, untouched, untouched}},
    };
    for (const Case& c : cases)
    {
        options.set("v", c.text.c_str());
        std::vector<int> out(4, untouched);
        EXPECT_EQ(options.getInts("v", out.data(), c.n), c.result) << "'" << c.text << "'";
        EXPECT_EQ(out, c.out) << "'" << c.text << "'";
    }
    std::vector<int> out(4, untouched);
    EXPECT_FALSE(options.getInts("absent", out.data(), 0));
    EXPECT_EQ(out, std::vector<int>(4, untouched));
}

TEST_F(QuvOptionsTest, GetFloats)
{
    options.set("v", "(0.5, -1e2]");
    float out[3] = {7, 7, 7};
    EXPECT_TRUE(options.getFloats("v", out, 2));
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], -100.0f);
    EXPECT_EQ(out[2], 7.0f);
    EXPECT_FALSE(options.getFloats("v", out, 3));
    EXPECT_FALSE(options.getFloats("absent", out, 1));
}

TEST_F(QuvOptionsTest, ReadersAndWriterOnDifferentThreads)
{
    const int rounds = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < rounds; ++i)
        {
            options.setInt("n", i);
            options.set("s", (i % 2) ? "odd value with some length to reallocate" : "even");
            options.set(i % 3 ? "t" : "u", i % 5 ? "1 2 3" : nullptr);
        }
        done = true;
    });
    int badReads = 0;
    for (int i = 0; i < rounds || !done; ++i)
    {
        if (options.getInt("n", 0) < 0)
            ++badReads;
        std::string s = options.get("s", "even");
        if (s != "even" && s != "odd value with some length to reallocate")
            ++badReads;
        if (std::optional<std::string> t = options.find("t"); t && *t != "1 2 3")
            ++badReads;
        int list[3];
        options.getInts("u", list, 3);
        options.has("t");
    }
    writer.join();
    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(options.getInt("n", -1), rounds - 1);
}

} // namespace
