#include "core/Clock.h"
#include "platform/PathUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

TEST(PathUtilsTest, GetDirectory)
{
    struct Case { std::string path, directory; };
    const Case cases[] = {
        {"a/b/c.txt", "a/b"},
        {"a\\b\\c.txt", "a\\b"},
        {"a\\b/c", "a\\b"},
        {"a/b\\c", "a/b"},
        {"a/b/", "a/b"},
        {"/x", ""},
        {"c.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::getDirectory(c.path), c.directory) << "'" << c.path << "'";
}

TEST(PathUtilsTest, JoinPath)
{
    struct Case { std::string first, second, joined; };
    const Case cases[] = {
        {"C:\\data\\", "\\models\\x.osg", "C:\\data/models\\x.osg"},
        {"a", "b", "a/b"},
        {"a//", "//b", "a/b"},
        {"a/\\", "\\/b", "a/b"},
        {"/opt/quv/", "bin/x", "/opt/quv/bin/x"},
        {"", "b/", "b/"},
        {"a/", "", "a/"},
        {"", "", ""},
        {"/", "usr", "/usr"},     // a root stays a root
        {"\\\\", "usr", "/usr"},
        {"a", "/", "a/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quv::joinPath(c.first, c.second), c.joined) << "'" << c.first << "' + '" << c.second << "'";
}

void functionInTestProgram() {}

TEST(PathUtilsTest, GetModuleFileNameOfTheProgram)
{
    const std::string program = quv::getModuleFileName(nullptr);
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(std::filesystem::path(program).is_absolute()) << program;
    EXPECT_TRUE(std::filesystem::is_regular_file(program)) << program;
    // An address inside the executable names the executable, not the shared
    // object search's idea of it.
    EXPECT_EQ(quv::getModuleFileName(reinterpret_cast<const void*>(&functionInTestProgram)), program);
}

TEST(PathUtilsTest, GetModuleFileNameOfTheLibrary)
{
    const std::string library = quv::getModuleFileName(reinterpret_cast<const void*>(&quv::getTime));
    EXPECT_EQ(std::filesystem::path(library).filename(), "libquvcore.so") << library;
    EXPECT_TRUE(std::filesystem::is_regular_file(library)) << library;
}

TEST(PathUtilsTest, GetModuleFileNameOfAnAddressOutsideEveryModule)
{
    int onTheStack = 0;
    EXPECT_EQ(quv::getModuleFileName(&onTheStack), "");
}

// Sets or clears QUV_HOME for one test and puts the old value back afterwards.
class QuvHome
{
public:
    explicit QuvHome(const char* value)
    {
        if (const char* old = std::getenv("QUV_HOME"))
            _previous = old;
        apply(value);
    }
    ~QuvHome() { apply(_previous ? _previous->c_str() : nullptr); }

private:
    static void apply(const char* value)
    {
        if (value)
            setenv("QUV_HOME", value, 1);
        else
            unsetenv("QUV_HOME");
    }
    std::optional<std::string> _previous;
};

TEST(PathUtilsTest, GetInstallDirectoryFromTheEnvironment)
{
    struct Case { const char* home; std::string suffix, expected; };
    const Case cases[] = {
        {"/opt/quv", "x.cfg", "/opt/quv/x.cfg"},
        {"/opt/quv/", "x.cfg", "/opt/quv/x.cfg"},
        {"/opt/quv", "", "/opt/quv/"},
        {"rel", "bin/", "rel/bin/"},
    };
    for (const Case& c : cases)
    {
        QuvHome home(c.home);
        EXPECT_EQ(quv::getInstallDirectory(c.suffix), c.expected) << c.home << " + " << c.suffix;
    }
}

TEST(PathUtilsTest, GetInstallDirectoryIsAboveTheLibraryFolder)
{
    for (const char* home : {static_cast<const char*>(nullptr), ""})
    {
        QuvHome unset(home);
        const std::string folder = quv::getInstallDirectory();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '/');
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "bin/libquvcore.so")) << folder;
        EXPECT_EQ(quv::getInstallDirectory("x.cfg"), folder + "x.cfg");
    }
}

} // namespace
