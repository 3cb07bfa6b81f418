// The development environment's command block without an interpreter:
// opening (made, taken over, refused), copying records out, corrupt counts,
// and records appended by another thread while the bridge pumps.

#include "bridge/QuvIpcBlock.h"
#include "tests/support/SharedObjectPath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No process has this id: the block's name is the test's own.
std::int64_t fakeProcessId() { return 1000000000 + ::getpid(); }

std::string objectPath() { return quvtest::sharedObjectPath(QuvIpcBlock::name(fakeProcessId())); }

// Makes the object as the environment would, with the mode and size given
// and the records already in it; the test removes it.
class EnvironmentObject
{
public:
    EnvironmentObject(mode_t mode, std::size_t size) : _name(quv::ipc::SharedMemory::systemName(QuvIpcBlock::name(fakeProcessId())))
    {
        ::shm_unlink(_name.c_str());
        const int fd = ::shm_open(_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(0, ::fchmod(fd, mode)); // not subject to the umask
        EXPECT_EQ(0, ::ftruncate(fd, static_cast<off_t>(size)));
        if (size >= QuvIpcBlock::Size)
        {
            void* data = ::mmap(nullptr, QuvIpcBlock::Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            QuvIpcBlockLayout* layout = static_cast<QuvIpcBlockLayout*>(data);
            layout->records[0].command = 63;
            layout->records[1].command = 77;
            std::strcpy(layout->records[1].message, "kept");
            layout->count = 2;
            ::munmap(data, QuvIpcBlock::Size);
        }
        ::close(fd);
    }
    ~EnvironmentObject() { ::shm_unlink(_name.c_str()); }
    bool exists() const { return ::access(objectPath().c_str(), F_OK) == 0; }

private:
    std::string _name;
};

struct RunRecord
{
    int command;
    int param1;
    std::string message;
    int messageSize;
};

std::vector<RunRecord> pumpAll(QuvIpcBlock& block, int* ran = nullptr)
{
    std::vector<RunRecord> records;
    const int count = block.pump([&records](const QuvCommandRecord& record) {
        records.push_back({record.command, record.param1, std::string(record.message, record.messageSize + 1),
                           record.messageSize});
    });
    if (ran)
        *ran = count;
    return records;
}

TEST(IpcBlock, WithoutAnObjectOpenMakesAPrivateEmptyBlockAndCloseRemovesIt)
{
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_CREATED, block.open(fakeProcessId()));
    ASSERT_TRUE(block.isOpen());
    EXPECT_EQ(0, *block.count());
    struct stat info;
    ASSERT_EQ(0, ::stat(objectPath().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_EQ(28404, info.st_size);
    EXPECT_EQ(::geteuid(), info.st_uid);
    block.close();
    EXPECT_FALSE(block.isOpen());
    EXPECT_EQ(nullptr, block.count());
    EXPECT_NE(0, ::access(objectPath().c_str(), F_OK));
}

TEST(IpcBlock, TheEnvironmentsOwnBlockIsOpenedWithItsRecordsAndLeftInPlace)
{
    EnvironmentObject object(0600, QuvIpcBlock::Size);
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_EXISTING, block.open(fakeProcessId()));
    EXPECT_EQ(2, *block.count());
    std::vector<RunRecord> records = pumpAll(block);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(63, records[0].command);
    EXPECT_EQ(77, records[1].command);
    EXPECT_EQ("kept", records[1].message.substr(0, 4));
    block.close();
    EXPECT_TRUE(object.exists());
}

TEST(IpcBlock, AnObjectOthersCanReachOrTooSmallIsRefused)
{
    struct Case
    {
        const char* name;
        mode_t mode;
        std::size_t size;
    };
    const Case cases[] = {
        {"group-readable", 0640, QuvIpcBlock::Size},
        {"others may write", 0602, QuvIpcBlock::Size},
        {"too small", 0600, QuvIpcBlock::Size - 4},
        {"empty", 0600, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvironmentObject object(c.mode, c.size);
        QuvIpcBlock block;
        testing::internal::CaptureStderr();
        EXPECT_EQ(QuvIpcBlock::OPEN_FAILED, block.open(fakeProcessId()));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0u, err.find("** WARNING: Failed to open command block " + QuvIpcBlock::name(fakeProcessId())))
            << err;
        EXPECT_FALSE(block.isOpen());
        EXPECT_TRUE(object.exists());
    }
}

TEST(IpcBlock, RecordsAreCopiedOutWithTheirMessageEndingInAZero)
{
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_CREATED, block.open(fakeProcessId()));
    QuvIpcBlockLayout* layout = block.layout();
    layout->records[0] = QuvIpcRecord{406, -5, 7, {}, 1.5f, -2.0f, 3.25f, 0.5f};
    std::strcpy(layout->records[0].message, "short");
    layout->records[1] = QuvIpcRecord{87, 0, 0, {}, 0, 0, 0, 0};
    std::memset(layout->records[1].message, 'm', sizeof(layout->records[1].message));
    layout->records[2] = QuvIpcRecord{77, 1, 2, {}, 0, 0, 0, 0};
    layout->count = 3;

    std::vector<QuvCommandRecord> seen;
    std::vector<std::string> texts;
    block.pump([&](const QuvCommandRecord& record) {
        seen.push_back(record);
        ASSERT_EQ('\0', record.message[record.messageSize]);
        texts.emplace_back(record.message);
    });
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(406, seen[0].command);
    EXPECT_EQ(-5, seen[0].param1);
    EXPECT_EQ(7, seen[0].param2);
    EXPECT_EQ(1.5f, seen[0].x);
    EXPECT_EQ(-2.0f, seen[0].y);
    EXPECT_EQ(3.25f, seen[0].z);
    EXPECT_EQ(0.5f, seen[0].q);
    EXPECT_EQ(5, seen[0].messageSize);
    EXPECT_EQ("short", texts[0]);
    EXPECT_EQ(256, seen[1].messageSize);
    EXPECT_EQ(std::string(256, 'm'), texts[1]);
    EXPECT_EQ(0, seen[2].messageSize);
    EXPECT_EQ(0, *block.count());

    // A frame without records only writes the count back.
    int ran = -1;
    EXPECT_TRUE(pumpAll(block, &ran).empty());
    EXPECT_EQ(0, ran);
    EXPECT_EQ(0, *block.count());
}

TEST(IpcBlock, ACountOutsideZeroToAHundredIsCorruptAndRunsNothing)
{
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_CREATED, block.open(fakeProcessId()));
    block.layout()->records[0].command = 63;
    for (std::int32_t count : {101, 500, -1, INT_MIN})
    {
        SCOPED_TRACE(count);
        *block.count() = count;
        testing::internal::CaptureStderr();
        int ran = -1;
        EXPECT_TRUE(pumpAll(block, &ran).empty());
        EXPECT_EQ("** WARNING: Ignoring corrupt command block (count " + std::to_string(count) + ")\n",
                  testing::internal::GetCapturedStderr());
        EXPECT_EQ(0, ran);
        EXPECT_EQ(0, *block.count());
    }
    // A full block is not corrupt.
    *block.count() = 100;
    EXPECT_EQ(100u, pumpAll(block).size());
}

TEST(IpcBlock, RecordsAppendedWhileThePumpRunsRunInTheSamePump)
{
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_CREATED, block.open(fakeProcessId()));
    QuvIpcBlockLayout* layout = block.layout();
    layout->records[0].param1 = 0;
    layout->count = 1;
    std::vector<int> order;
    block.pump([&](const QuvCommandRecord& record) {
        order.push_back(record.param1);
        // Each of the first records appends one more, as the environment may
        // between the pump's last look at the count and its reset.
        if (record.param1 < 4)
        {
            const std::int32_t next = layout->count;
            layout->records[next].param1 = record.param1 + 1;
            __atomic_store_n(&layout->count, next + 1, __ATOMIC_RELEASE);
        }
    });
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), order);
    EXPECT_EQ(0, layout->count);
}

TEST(IpcBlock, RecordsAppendedByAnotherThreadDuringPumpsEachRunOnce)
{
    QuvIpcBlock block;
    ASSERT_EQ(QuvIpcBlock::OPEN_CREATED, block.open(fakeProcessId()));
    QuvIpcBlockLayout* layout = block.layout();
    constexpr int kRecords = 10000;
    std::atomic<bool> stop{false};
    // The environment's protocol: write the slot the count points at, then
    // raise the count from the value it read; when the bridge reset the count
    // meanwhile, write the record again at the new end.
    std::thread writer([layout, &stop] {
        for (int sequence = 0; sequence < kRecords && !stop; ++sequence)
        {
            for (;;)
            {
                std::int32_t count = __atomic_load_n(&layout->count, __ATOMIC_ACQUIRE);
                if (count >= QuvIpcBlock::MaxRecords)
                {
                    if (stop)
                        return;
                    std::this_thread::yield();
                    continue;
                }
                QuvIpcRecord& record = layout->records[count];
                record.command = 1;
                record.param1 = sequence;
                std::snprintf(record.message, sizeof(record.message), "record %d", sequence);
                if (__atomic_compare_exchange_n(&layout->count, &count, count + 1, false, __ATOMIC_ACQ_REL,
                                                __ATOMIC_ACQUIRE))
                    break;
            }
        }
    });
    std::vector<int> runs(kRecords, 0);
    int next = 0;
    bool inOrder = true;
    bool messagesMatch = true;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (next < kRecords && std::chrono::steady_clock::now() < guard)
    {
        block.pump([&](const QuvCommandRecord& record) {
            if (record.param1 < 0 || record.param1 >= kRecords)
                return;
            ++runs[record.param1];
            inOrder = inOrder && record.param1 == next;
            messagesMatch = messagesMatch && std::string(record.message) == "record " + std::to_string(record.param1);
            next = record.param1 + 1;
        });
    }
    stop = true;
    writer.join();
    block.pump([&](const QuvCommandRecord& record) {
        if (record.param1 >= 0 && record.param1 < kRecords)
            ++runs[record.param1];
    });
    for (int sequence = 0; sequence < kRecords; ++sequence)
        ASSERT_EQ(1, runs[sequence]) << "record " << sequence;
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(messagesMatch);
}

} // namespace
