// Named shared memory: made privately, opened only when it is this user's own
// and large enough, and removed only by the side the caller chose.

#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"
#include "platform/ipc/SharedObjectList.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SharedObjectPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using quv::ipc::ExistingObject;
using quv::ipc::SharedMemory;
using quv::ipc::SharedMemoryOptions;
using quv::ipc::SharedMutex;
using quv::ipc::SizeCheck;
using quv::ipc::UnlinkOnClose;

std::string uniqueName(const char* what)
{
    return std::string("quvtest_") + what + "_" + std::to_string(::getpid());
}

bool objectExists(const std::string& name)
{
    struct stat info;
    return ::stat(quvtest::sharedObjectPath(name).c_str(), &info) == 0;
}

// Plants an object with the given mode and size, as another program might.
void plant(const std::string& name, mode_t mode, off_t size)
{
    const std::string system = SharedMemory::systemName(name);
    int fd = ::shm_open(system.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ::fchmod(fd, mode));
    ASSERT_EQ(0, ::ftruncate(fd, size));
    ::close(fd);
}

TEST(SharedMemory, AMadeObjectIsPrivateZeroedSharedAndRemovedByItsMaker)
{
    const std::string name = uniqueName("made");
    auto maker = SharedMemory::open(name, 4096);
    ASSERT_TRUE(maker);
    EXPECT_TRUE(maker->created());
    EXPECT_EQ(4096u, maker->size());
    struct stat info;
    ASSERT_EQ(0, ::stat(quvtest::sharedObjectPath(name).c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    const char* bytes = static_cast<const char*>(maker->data());
    EXPECT_EQ(std::string(4096, '\0'), std::string(bytes, 4096));

    // A second opener sees the same bytes, and its closing leaves the name.
    auto opener = SharedMemory::open(name, 1024);
    ASSERT_TRUE(opener);
    EXPECT_FALSE(opener->created());
    std::strcpy(static_cast<char*>(maker->data()), "shared");
    EXPECT_STREQ("shared", static_cast<const char*>(opener->data()));
    opener.reset();
    EXPECT_TRUE(objectExists(name));
    maker.reset();
    EXPECT_FALSE(objectExists(name));
}

TEST(SharedMemory, ExistingObjectsAreCheckedAndTreatedAsTheCallerChose)
{
    const std::string name = uniqueName("existing");
    struct Case
    {
        const char* what;
        mode_t mode;
        off_t size;
        ExistingObject existing;
        SizeCheck check;
        bool opens;
        bool created;
    };
    const Case cases[] = {
        {"own, large enough", 0600, 8192, ExistingObject::Open, SizeCheck::AtLeast, true, false},
        {"too small", 0600, 100, ExistingObject::Open, SizeCheck::AtLeast, false, false},
        {"larger than exact", 0600, 8192, ExistingObject::Open, SizeCheck::Exactly, false, false},
        {"exact", 0600, 4096, ExistingObject::Open, SizeCheck::Exactly, true, false},
        {"group may read", 0640, 4096, ExistingObject::Open, SizeCheck::AtLeast, false, false},
        {"others may write", 0602, 4096, ExistingObject::Open, SizeCheck::AtLeast, false, false},
        {"stale, replaced", 0644, 10, ExistingObject::Replace, SizeCheck::Exactly, true, true},
        {"refused", 0600, 4096, ExistingObject::Refuse, SizeCheck::AtLeast, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plant(name, c.mode, c.size);
        SharedMemoryOptions options;
        options.existing = c.existing;
        options.sizeCheck = c.check;
        auto memory = SharedMemory::open(name, 4096, options);
        EXPECT_EQ(c.opens, memory != nullptr);
        if (memory)
        {
            EXPECT_EQ(c.created, memory->created());
        }
        memory.reset();
        SharedMemory::unlink(name);
    }
}

TEST(SharedMemory, OpeningOnlyFailsWithoutAnObjectAndUnlinkingIsTheCallersChoice)
{
    const std::string name = uniqueName("choice");
    SharedMemoryOptions openOnly;
    openOnly.createWhenMissing = false;
    EXPECT_FALSE(SharedMemory::open(name, 64, openOnly));
    EXPECT_FALSE(objectExists(name));

    SharedMemoryOptions keep;
    keep.unlinkOnClose = UnlinkOnClose::Never;
    SharedMemory::open(name, 64, keep).reset();
    EXPECT_TRUE(objectExists(name));

    SharedMemoryOptions remove;
    remove.unlinkOnClose = UnlinkOnClose::Always;
    auto opener = SharedMemory::open(name, 64, remove);
    ASSERT_TRUE(opener);
    EXPECT_FALSE(opener->created());
    opener.reset();
    EXPECT_FALSE(objectExists(name));
    EXPECT_FALSE(SharedMemory::unlink(name));
}

TEST(SharedMemory, NamesCannotLeaveTheSharedFolder)
{
    quvtest::ScopedVariable none("QUV_SHM_PREFIX", nullptr);
    EXPECT_EQ("/_._x_y", SharedMemory::systemName(".._x/y"));
    EXPECT_EQ(std::string::npos, SharedMemory::systemName("../../etc/passwd").find('/', 1));
    EXPECT_EQ("", SharedMemory::systemName(std::string(300, 'a')));
    EXPECT_FALSE(SharedMemory::open(std::string(300, 'a'), 64));
}

TEST(SharedMemory, TheRunsPrefixBeginsEverySystemNameAndListingsLeaveItOut)
{
    const std::string name = uniqueName("prefixed");
    quvtest::ScopedVariable prefix("QUV_SHM_PREFIX", "run/7-");
    EXPECT_EQ("/run_7-" + name, SharedMemory::systemName(name));
    SharedMemoryOptions keep;
    keep.unlinkOnClose = UnlinkOnClose::Never;
    ASSERT_TRUE(SharedMemory::open(name, 64, keep));
    struct stat info;
    EXPECT_EQ(0, ::stat(("/dev/shm/run_7-" + name).c_str(), &info));
    EXPECT_EQ(std::vector<std::string>{name}, quv::ipc::sharedObjectNames(name));
    {
        // Another run neither sees nor opens it.
        quvtest::ScopedVariable other("QUV_SHM_PREFIX", "other-");
        EXPECT_TRUE(quv::ipc::sharedObjectNames(name).empty());
        SharedMemoryOptions openOnly;
        openOnly.createWhenMissing = false;
        EXPECT_FALSE(SharedMemory::open(name, 64, openOnly));
    }
    {
        quvtest::ScopedVariable none("QUV_SHM_PREFIX", nullptr);
        EXPECT_EQ("/" + name, SharedMemory::systemName(name));
    }
    EXPECT_TRUE(SharedMemory::unlink(name));
    EXPECT_NE(0, ::stat(("/dev/shm/run_7-" + name).c_str(), &info));
}

TEST(SharedMutex, LocksAcrossOpenersAndTimesOut)
{
    const std::string name = uniqueName("mutex");
    auto maker = SharedMutex::open(name);
    ASSERT_TRUE(maker);
    EXPECT_TRUE(maker->created());
    auto opener = SharedMutex::open(name);
    ASSERT_TRUE(opener);
    EXPECT_FALSE(opener->created());

    ASSERT_EQ(SharedMutex::LockResult::Acquired, maker->lock(100));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Another process meets the held mutex and gives up after its limit.
        auto other = SharedMutex::open(name);
        ::_exit(other && other->lock(50) == SharedMutex::LockResult::TimedOut ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    maker->unlock();
    EXPECT_EQ(SharedMutex::LockResult::Acquired, opener->lock(100));
    opener->unlock();
}

TEST(SharedMutex, AMutexWhoseHolderDiedIsRecovered)
{
    const std::string name = uniqueName("robust");
    auto mutex = SharedMutex::open(name);
    ASSERT_TRUE(mutex);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        auto other = SharedMutex::open(name);
        if (other && other->lock(1000) == SharedMutex::LockResult::Acquired)
            ::_exit(0); // dies holding it
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SharedMutex::LockResult::Recovered, mutex->lock(100));
    mutex->unlock();
    EXPECT_EQ(SharedMutex::LockResult::Acquired, mutex->lock(100));
    mutex->unlock();
}

TEST(SharedMutex, AnOpenerWaitsForTheMakersReadyWord)
{
    // An object of the mutex's name that nobody ever initialises.
    const std::string name = uniqueName("unready");
    SharedMemoryOptions keep;
    keep.unlinkOnClose = UnlinkOnClose::Never;
    auto block = SharedMemory::open(name, 64, keep);
    ASSERT_TRUE(block);
    block.reset();
    EXPECT_FALSE(SharedMutex::open(name));
    SharedMemory::unlink(name);
}

} // namespace
