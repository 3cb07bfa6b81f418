// A client machine's resource cache fed with what a peer may send: lists
// with refused folder keys, file records with names that try to leave the
// cache, a planted link, more data than listed. Whatever arrives, nothing is
// written outside the key's folder, no temporary file stays, and a good file
// arrives with its time. The cache root sits in a sentinel folder that the
// test checks as a whole.

#include "cluster/QuvClusterResourceCache.h"
#include "cluster/QuvClusterResourceList.h"
#include "tests/support/NotifyCapture.h"
#include "tests/cluster/ResourceLists.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string KEY = "0123456789abcdef0123456789abcdef01234567";
const std::uint64_t TIME = QuvClusterResourceList::fileTime(1600000000, 123456700);

// Every path in the folder, relative to it, sorted (links not followed).
class ResourceCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::getcwd(_workingFolder, sizeof _workingFolder);
        root = sentinel.file("cache/Kelmiran/ClusterResource5");
    }
    void TearDown() override { ::chdir(_workingFolder); }

    // Sends one file through the records: open, data, close.
    static void transfer(QuvClusterResourceCache& cache, const std::string& path, const std::string& bytes)
    {
        cache.openFile(path.c_str(), path.size());
        cache.appendData(bytes.data(), bytes.size());
        cache.closeFile(TIME);
    }

    quvtest::TempDir sentinel;
    std::string root;

private:
    char _workingFolder[4096] = {};
};

TEST_F(ResourceCacheTest, RefusesFolderKeysThatAreNotDigests)
{
    for (const std::string& key : {std::string("../x"), std::string("/tmp/x"), std::string(39, 'a'),
                                   std::string("0123456789ABCDEF0123456789ABCDEF01234567"), std::string()})
    {
        quvtest::NotifyCapture log;
        QuvClusterResourceCache cache(root, true, 100);
        const std::string list = quvtest::resourceListText(key, {{"a.txt", 1}}, TIME);
        const std::string request = cache.takeList(list.c_str(), list.size() + 1);
        EXPECT_EQ((std::vector<std::string>{"** ERROR: Refusing resource list for folder '" + key + "'"}),
                  log.lines());
        EXPECT_NE(std::string::npos, request.find("\"files\" : []")) << request;
        transfer(cache, "a.txt", "x");
        EXPECT_TRUE(quvtest::everythingIn(sentinel.path()).empty()) << key;
    }
}

TEST_F(ResourceCacheTest, KeepsEveryFileRecordInsideTheKeyFolder)
{
    quvtest::TempDir outside;
    const std::string keyFolder = root + "/" + KEY;
    fs::create_directories(keyFolder);
    ASSERT_EQ(0, ::chmod(sentinel.file("cache/Kelmiran").c_str(), 0700));
    ASSERT_EQ(0, ::chmod(root.c_str(), 0700));
    ASSERT_EQ(0, ::chmod(keyFolder.c_str(), 0700));
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), (keyFolder + "/link").c_str()));

    QuvClusterResourceCache cache(root, true, 100);
    const std::vector<std::pair<std::string, std::uint64_t>> listed = {
        {"..\\e.txt", 1}, {"a\\..\\..\\e.txt", 1}, {"\\e.txt", 1}, {"a/b", 1},   {"a\\\\b", 1},
        {"link\\x", 1},   {"big.txt", 3},          {"good.txt", 4}, {"sub\\deep.txt", 2}, {"unasked.txt", 0},
    };
    // "unasked.txt" is empty: a present empty file with the listed time is not asked for again.
    fs::create_directories(keyFolder);
    {
        std::ofstream unasked(keyFolder + "/unasked.txt");
    }
    std::int64_t seconds = 0, nanoseconds = 0;
    QuvClusterResourceList::unixTime(TIME, seconds, nanoseconds);
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, (keyFolder + "/unasked.txt").c_str(), times, 0));

    const std::string list = quvtest::resourceListText(KEY, listed, TIME);
    const std::string request = cache.takeList(list.c_str(), list.size() + 1);
    EXPECT_EQ(std::string::npos, request.find("unasked.txt")) << request;
    EXPECT_NE(std::string::npos, request.find("good.txt")) << request;
    EXPECT_EQ(fs::canonical(keyFolder), fs::current_path());

    struct Case
    {
        std::string name;
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"..\\e.txt", "e", "** ERROR: Refusing resource file '..\\e.txt'"},
        {"a\\..\\..\\e.txt", "e", "** ERROR: Refusing resource file 'a\\..\\..\\e.txt'"},
        {"\\e.txt", "e", "** ERROR: Refusing resource file '\\e.txt'"},
        {"a/b", "e", "** ERROR: Refusing resource file 'a/b'"},
        {"a\\\\b", "e", "** ERROR: Refusing resource file 'a\\\\b'"},
        {std::string("e.txt\0x", 7), "e", "** ERROR: Refusing resource file 'e.txt?x'"},
        {"unasked.txt", "e", "** ERROR: Refusing resource file 'unasked.txt'"},
        {"never-listed.txt", "e", "** ERROR: Refusing resource file 'never-listed.txt'"},
        {"link\\x", "e", "** ERROR: Failed to open file for syncing (link\\x)"},
        {"big.txt", "four", "** ERROR: Resource file is larger than listed (big.txt)"},
    };
    for (const Case& c : cases)
    {
        quvtest::NotifyCapture log;
        transfer(cache, c.name, c.bytes);
        EXPECT_EQ((std::vector<std::string>{c.error}), log.lines()) << c.name;
    }
    {
        quvtest::NotifyCapture log;
        // Data and close records without an open file change nothing.
        cache.appendData("zz", 2);
        cache.closeFile(TIME);
        transfer(cache, "good.txt", "good");
        transfer(cache, "sub\\deep.txt", "dp");
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }

    EXPECT_TRUE(quvtest::everythingIn(outside.path()).empty());
    EXPECT_EQ((std::vector<std::string>{"cache", "cache/Kelmiran", "cache/Kelmiran/ClusterResource5",
                                        "cache/Kelmiran/ClusterResource5/" + KEY,
                                        "cache/Kelmiran/ClusterResource5/" + KEY + "/good.txt",
                                        "cache/Kelmiran/ClusterResource5/" + KEY + "/link",
                                        "cache/Kelmiran/ClusterResource5/" + KEY + "/sub",
                                        "cache/Kelmiran/ClusterResource5/" + KEY + "/sub/deep.txt",
                                        "cache/Kelmiran/ClusterResource5/" + KEY + "/unasked.txt"}),
              quvtest::everythingIn(sentinel.path()));
    EXPECT_EQ("good", quvtest::readFile(keyFolder + "/good.txt"));
    struct stat info;
    ASSERT_EQ(0, ::stat((keyFolder + "/good.txt").c_str(), &info));
    EXPECT_EQ(TIME, QuvClusterResourceList::fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec));

    // A second list finds what arrived and asks for nothing of it.
    const std::string again = cache.takeList(list.c_str(), list.size() + 1);
    EXPECT_EQ(std::string::npos, again.find("good.txt")) << again;
    EXPECT_EQ(std::string::npos, again.find("deep.txt")) << again;
}

TEST_F(ResourceCacheTest, RefusesAnUnsafeCacheRoot)
{
    quvtest::TempDir elsewhere;
    fs::create_directories(sentinel.file("cache/Kelmiran"));
    ASSERT_EQ(0, ::symlink(elsewhere.path().c_str(), root.c_str()));
    {
        quvtest::NotifyCapture log;
        QuvClusterResourceCache cache(root, true, 100);
        const std::string list = quvtest::resourceListText(KEY, {{"a.txt", 1}}, TIME);
        cache.takeList(list.c_str(), list.size() + 1);
        EXPECT_EQ((std::vector<std::string>{"** ERROR: Unsafe resource cache folder: '" + root + "'"}), log.lines());
    }
    ASSERT_EQ(0, ::unlink(root.c_str()));
    fs::create_directories(root);
    ASSERT_EQ(0, ::chmod(root.c_str(), 0777));
    {
        quvtest::NotifyCapture log;
        QuvClusterResourceCache cache(root, true, 100);
        const std::string list = quvtest::resourceListText(KEY, {{"a.txt", 1}}, TIME);
        const std::string request = cache.takeList(list.c_str(), list.size() + 1);
        EXPECT_EQ((std::vector<std::string>{"** ERROR: Unsafe resource cache folder: '" + root + "'"}), log.lines());
        EXPECT_NE(std::string::npos, request.find("\"files\" : []")) << request;
    }
    EXPECT_TRUE(quvtest::everythingIn(elsewhere.path()).empty());
    EXPECT_EQ((std::vector<std::string>{"cache", "cache/Kelmiran", "cache/Kelmiran/ClusterResource5"}),
              quvtest::everythingIn(sentinel.path()));
}

TEST_F(ResourceCacheTest, LaterClientsOfAMachineWaitAndWriteNothing)
{
    QuvClusterResourceCache first(root, true, 100);
    QuvClusterResourceCache second(root, false, 50);
    const std::string list = quvtest::resourceListText(KEY, {{"a.txt", 3}, {"b.txt", 2}}, TIME);
    EXPECT_NE(std::string::npos, first.takeList(list.c_str(), list.size() + 1).find("a.txt"));
    EXPECT_EQ(std::string::npos, second.takeList(list.c_str(), list.size() + 1).find("a.txt"));

    transfer(first, "a.txt", "abc");
    quvtest::NotifyCapture log;
    transfer(second, "a.txt", "abc");
    transfer(second, "b.txt", "bb");
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Resource file did not arrive in time (b.txt)"}), log.lines());
    EXPECT_FALSE(fs::exists(root + "/" + KEY + "/b.txt"));
    EXPECT_EQ("abc", quvtest::readFile(root + "/" + KEY + "/a.txt"));
}

TEST(QuvClusterResourceCacheNames, SafePartsTable)
{
    struct Case
    {
        std::string path;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"a.txt", {"a.txt"}},
        {"sub\\b.osgt", {"sub", "b.osgt"}},
        {"..", {}},
        {".\\a", {}},
        {"a\\", {}},
        {"\\a", {}},
        {"a/b", {}},
        {"/etc/passwd", {}},
        {"", {}},
        {std::string("a\0b", 3), {}},
        {"..a\\b..", {"..a", "b.."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parts, QuvClusterResourceCache::safeParts(c.path)) << c.path;
}

} // namespace
