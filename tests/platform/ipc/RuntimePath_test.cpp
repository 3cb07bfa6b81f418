// The folder of the user's local objects: private, made on demand, and
// never steered by an object's name.

#include "platform/ipc/RuntimePath.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RuntimePathTest : public ::testing::Test
{
protected:
    quvtest::TempDir runtime;
    quvtest::ScopedVariable variable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
};

mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST_F(RuntimePathTest, FoldersAreMadePrivate)
{
    EXPECT_EQ(runtime.path() + "/quvane/mailslot/lorp_mail", quv::ipc::runtimePath("mailslot", "lorp_mail"));
    EXPECT_EQ(0700u, modeOf(runtime.path() + "/quvane"));
    EXPECT_EQ(0700u, modeOf(runtime.path() + "/quvane/mailslot"));
    // A folder others could reach is closed to them again.
    ASSERT_EQ(0, ::chmod((runtime.path() + "/quvane/mailslot").c_str(), 0777));
    EXPECT_FALSE(quv::ipc::runtimePath("mailslot", "x").empty());
    EXPECT_EQ(0700u, modeOf(runtime.path() + "/quvane/mailslot"));
}

TEST_F(RuntimePathTest, AFolderThatIsNotARealFolderIsRefused)
{
    quvtest::TempDir elsewhere;
    ASSERT_EQ(0, ::symlink(elsewhere.path().c_str(), (runtime.path() + "/quvane").c_str()));
    EXPECT_EQ("", quv::ipc::runtimePath("mailslot", "lorp_mail"));
    ASSERT_EQ(0, ::unlink((runtime.path() + "/quvane").c_str()));
    runtime.write("quvane", "a file");
    EXPECT_EQ("", quv::ipc::runtimePath("mailslot", "lorp_mail"));
}

TEST_F(RuntimePathTest, WithoutTheRuntimeVariableTheUsersTemporaryFolderIsUsed)
{
    quvtest::ScopedVariable none("XDG_RUNTIME_DIR", nullptr);
    const std::string expected = "/tmp/quvane-" + std::to_string(::geteuid()) + "/test-kind/name";
    EXPECT_EQ(expected, quv::ipc::runtimePath("test-kind", "name"));
    ::rmdir(("/tmp/quvane-" + std::to_string(::geteuid()) + "/test-kind").c_str());
}

TEST(RuntimePathNames, NamesBecomeSingleSafeFileNames)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"lorp_mail", "lorp_mail"},
        {"quvane5_x64_profiler_1234", "quvane5_x64_profiler_1234"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"..", "_."},
        {".hidden", "_hidden"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"with space\n", "with_space_"},
        {"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, quv::ipc::safeName(c.first)) << c.first;
}

} // namespace
