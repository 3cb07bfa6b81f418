// Every test program runs with shared-memory names and a runtime folder of its
// own (tests/support/TestIsolation.cpp): what it leaves there is gone when it
// exits, and a program it starts meets it there.

#include "platform/ipc/RuntimePath.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SharedObjectPath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kChildVariable = "QUVTEST_RUN_NAMES_CHILD";

std::string selfPath()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string lineAfter(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + label.size();
    return text.substr(from, text.find('\n', from) - from);
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// In the child: leaves an object and an inbox file behind and says where.
void leaveThingsBehind()
{
    quv::ipc::SharedMemoryOptions keep;
    keep.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    ASSERT_TRUE(quv::ipc::SharedMemory::open("quvtest_left_behind", 64, keep));
    const std::string inbox = quv::ipc::runtimePath("mailslot", "left_behind");
    ASSERT_FALSE(inbox.empty());
    std::ofstream(inbox) << "left";
    std::cout << "object " << quvtest::sharedObjectPath("quvtest_left_behind") << "\n"
              << "inbox " << inbox << "\n"
              << "runtime " << std::getenv("XDG_RUNTIME_DIR") << "\n";
}

// Runs this test again in a child program, with this program's names or
// without them (the child then makes its own).
quvtest::ChildResult runChild(const char* prefix)
{
    quvtest::TempDir output;
    quvtest::ChildProcess child(selfPath(), {"--gtest_filter=TestRunNames.AProgramsNamesAreItsOwnAndLeaveWithIt"});
    child.setEnv(kChildVariable, "1");
    if (prefix)
        child.setEnv("QUV_SHM_PREFIX", prefix);
    else
        child.unsetEnv("QUV_SHM_PREFIX");
    return quvtest::ChildProcess::run(child, output.path());
}

TEST(TestRunNames, AProgramsNamesAreItsOwnAndLeaveWithIt)
{
    if (std::getenv(kChildVariable))
    {
        leaveThingsBehind();
        return;
    }
    const char* prefix = std::getenv("QUV_SHM_PREFIX");
    ASSERT_NE(nullptr, prefix);
    const std::string ownRuntime = std::getenv("XDG_RUNTIME_DIR");

    // A program that is not a test's child makes names of its own.
    const quvtest::ChildResult alone = runChild(nullptr);
    ASSERT_EQ(0, alone.exitCode) << alone.out << alone.err;
    const std::string object = lineAfter(alone.out, "object ");
    const std::string inbox = lineAfter(alone.out, "inbox ");
    const std::string runtime = lineAfter(alone.out, "runtime ");
    ASSERT_FALSE(object.empty()) << alone.out;
    EXPECT_EQ(std::string::npos, object.find(prefix)) << object;
    EXPECT_NE(ownRuntime, runtime);
    EXPECT_EQ(0u, inbox.find(runtime + "/")) << inbox;
    EXPECT_FALSE(exists(object));
    EXPECT_FALSE(exists(inbox));
    EXPECT_FALSE(exists(runtime));

    // One started as a test's child shares this program's names.
    const quvtest::ChildResult shared = runChild(prefix);
    ASSERT_EQ(0, shared.exitCode) << shared.out << shared.err;
    EXPECT_EQ(quvtest::sharedObjectPath("quvtest_left_behind"), lineAfter(shared.out, "object "));
    EXPECT_EQ(ownRuntime, lineAfter(shared.out, "runtime "));
    EXPECT_TRUE(exists(quvtest::sharedObjectPath("quvtest_left_behind")));
    EXPECT_TRUE(quv::ipc::SharedMemory::unlink("quvtest_left_behind"));
}

} // namespace
