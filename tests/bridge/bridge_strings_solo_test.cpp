#include "bridge/QuvBridgeStrings.h"
#include "bridge/QuvInstallInfo.h"
#include "platform/Encoding.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace QuvPython;

struct WildcardCase
{
    const char* text;
    const char* pattern;
    bool matches;
};

TEST(BridgeStrings, WildcardMatch)
{
    const WildcardCase cases[] = {
        {"abc", "a*c", true},      {"ac", "a*c", true},        {"abd", "a*c", false},
        {"a", "?", true},          {"", "?", false},           {"ab", "?", false},
        {"", "*", true},           {"anything", "*", true},    {"abc", "abc", true},
        {"abc", "ABC", false},     {"abcbc", "a*bc", true},    {"abcbd", "a*bc", false},
        {"node-12", "node-??", true}, {"xaybzc", "*a*b*c", true}, {"abc", "abc**", true},
        {"", "", true},            {"a", "", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(c.matches, WildcardMatch(quv::toWide(c.text), quv::toWide(c.pattern))) << c.text << " ~ " << c.pattern;
}

TEST(BridgeStrings, CaseInsensitiveHelpers)
{
    EXPECT_EQ("abc\xc3\x9c", ToLower("AbC\xc3\x9c")); // bytes from 0x80 up stay
    EXPECT_TRUE(EqualsNoCase(u"Quvane", u"qUVANE"));
    EXPECT_FALSE(EqualsNoCase(u"Quvane", u"Quvan"));
    EXPECT_EQ(2u, FindNoCase("xxABcd", "abC"));
    EXPECT_EQ(0u, FindNoCase("text", ""));
    EXPECT_EQ(std::string::npos, FindNoCase("text", "z"));
    EXPECT_TRUE(ContainsNoCase("Master-PC", "pc"));
    EXPECT_FALSE(ContainsNoCase("Master", "client"));
}

TEST(BridgeStrings, EscapeAndReplace)
{
    EXPECT_EQ("a\\tb\\nc\\\\d", EscapeText("a\tb\nc\\d"));
    std::u16string text = u"a/b/c";
    ReplaceChar(text, u'/', u'\\');
    EXPECT_EQ(u"a\\b\\c", text);
}

TEST(BridgeStrings, SplitKeepsOrSkipsEmptyPieces)
{
    std::vector<std::u16string> skipped;
    SplitWide(u",a,,b,", u",", true, skipped);
    EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), skipped);
    std::vector<std::u16string> kept;
    SplitWide(u",a,,b,", u",", false, kept);
    EXPECT_EQ((std::vector<std::u16string>{u"", u"a", u"", u"b", u""}), kept);

    std::vector<std::string> narrow{"before"};
    SplitNarrow("a b;c", " ;", false, narrow);
    EXPECT_EQ((std::vector<std::string>{"before", "a", "b", "c"}), narrow) << "pieces are appended";
}

struct VersionCase
{
    const char* a;
    const char* b;
    int result;
};

TEST(BridgeStrings, CompareVersions)
{
    const VersionCase cases[] = {
        {"5.4", "5.4", 0},
        {"5.4", "5.4.0", 0},
        {"5.4 beta 1", "5.4", -1},
        {"5.4b1", "5.4", -1},
        {"5.4a1", "5.4b1", -1},
        {"5.4rc1", "5.4", -1},
        {"5.4rc1", "5.3", 1},   // a release candidate of 5.4 is newer than 5.3
        {"5.4rc1", "5.0", 1},
        {"5.10", "5.9", 1},
        {"5.010", "5.9", 1},    // decimal: 5.010 is 5.10
        {"5.08", "5.8", 0},
        {"5.4 rtm", "5.4", 0},
        {"5.4-dev", "5.4-alpha", -1},
        {"  5.4\r\n", "5.4", 0},
        {"5.4 final", "5.4", -1},
    };
    for (const VersionCase& c : cases)
    {
        EXPECT_EQ(c.result, CompareVersions(c.a, c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(-c.result, CompareVersions(c.b, c.a)) << c.b << " vs " << c.a;
    }
}

TEST(BridgeStrings, VersionPartsSeparateLettersFromDigits)
{
    std::vector<std::int32_t> parts;
    VersionParts("5.4RC1", parts);
    EXPECT_EQ((std::vector<std::int32_t>{5, 4, -7, 1}), parts);
    parts.clear();
    VersionParts("5.010+build_7", parts);
    EXPECT_EQ((std::vector<std::int32_t>{5, 10, -100, 7}), parts);
}

// Points the settings store at a temporary installation and user folder.
class InstallInfoTest : public ::testing::Test
{
protected:
    InstallInfoTest()
    {
        saveEnv("QUV_HOME", _oldHome, _hadHome);
        saveEnv("XDG_CONFIG_HOME", _oldConfig, _hadConfig);
        setenv("QUV_HOME", (_install.path() + "/").c_str(), 1);
        setenv("XDG_CONFIG_HOME", _config.path().c_str(), 1);
        quv::registry::RegistryStore::get().reload();
    }
    ~InstallInfoTest() override
    {
        restoreEnv("QUV_HOME", _oldHome, _hadHome);
        restoreEnv("XDG_CONFIG_HOME", _oldConfig, _hadConfig);
        quv::registry::RegistryStore::get().reload();
    }
    void writeRegistry(const std::string& text)
    {
        _install.write("bin/registry.ini", text);
        quv::registry::RegistryStore::get().reload();
    }

private:
    static void saveEnv(const char* name, std::string& value, bool& had)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had)
            value = old;
    }
    static void restoreEnv(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }

    quvtest::TempDir _install;
    quvtest::TempDir _config;
    std::string _oldHome, _oldConfig;
    bool _hadHome = false, _hadConfig = false;
};

TEST_F(InstallInfoTest, ReadsPathAndVersion)
{
    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmiran\\Quvane5]\nPath = /opt/quv\nVersion = 5.4\n");
    QuvInstallRecord record;
    ASSERT_TRUE(InstallInfo(64, record));
    EXPECT_EQ(u"/opt/quv", record.path);
    EXPECT_EQ(u"5.4", record.version);
}

TEST_F(InstallInfoTest, APathWithoutVersionGivesNothing)
{
    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmiran\\Quvane5]\nPath = /opt/quv\n");
    QuvInstallRecord record{u"old", u"old"};
    EXPECT_FALSE(InstallInfo(32, record));
    EXPECT_EQ(u"old", record.path);
    EXPECT_EQ(u"old", record.version);
}

TEST_F(InstallInfoTest, RegistryStringFallsBackToTheDefault)
{
    writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\nName = value\n");
    EXPECT_EQ(u"value", ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE\\X", "Name", u"d", 0));
    EXPECT_EQ(u"d", ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE\\X", "Other", u"d", 0));
    EXPECT_EQ(u"", ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE\\Y", "Name", nullptr, 0));
}

} // namespace
