// The master's side of resource synchronisation without a network: what the
// listing of a script folder holds, the folder check, the folder key, the
// requests it honours and the records a file travels in.

#include "cluster/QuvClusterResourceList.h"
#include "cluster/QuvClusterResourcePaths.h"
#include "cluster/QuvClusterResourceRequests.h"
#include "platform/ipc/HeldProcess.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> listedPaths(const QuvClusterResourceList& list)
{
    std::vector<std::string> paths;
    for (const QuvClusterResourceEntry& entry : list.entries())
        paths.push_back(entry.path);
    return paths;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(QuvClusterResourceList, ListsOnlyPlainDataFilesOfTheFolder)
{
    quvtest::TempDir outside;
    outside.write("secret.txt", "secret");
    quvtest::TempDir project;
    const std::string root = project.path();
    for (const char* name : {"a.png", "sub/b.osgt", "c.wav", "s.py", "t.PYW", "u.pyc", "v.pyo", "lib.so",
                             "libz.so.1", "m.dll", "n.dylib", ".hidden/x", ".dotfile", "sub/old.bak", "sub/.x/y",
                             "skip/z.png", "a\\b.txt", "\xff.txt"})
        writeFile(root + "/" + name, name);
    ASSERT_EQ(0, ::symlink(outside.file("secret.txt").c_str(), (root + "/link.txt").c_str()));
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), (root + "/linked").c_str()));
    ASSERT_EQ(0, ::mkfifo((root + "/pipe").c_str(), 0600));

    quvtest::NotifyCapture log;
    // Patterns are matched lower-cased, whatever case the user wrote them in.
    QuvClusterResourceList list("*.BAK; *\\SKIP\\*");
    list.scanFolder(root);
    EXPECT_EQ((std::vector<std::string>{"a.png", "c.wav", "sub\\b.osgt"}), listedPaths(list));
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Skipping resource with unsupported name: '\\a\\b.txt'",
                                        "** WARNING: Skipping resource with unsupported name: '\\\xEF\xBF\xBD.txt'"}),
              log.lines());

    struct stat info;
    ASSERT_EQ(0, ::stat((root + "/sub/b.osgt").c_str(), &info));
    const QuvClusterResourceEntry& model = list.entries()[2];
    EXPECT_EQ(std::uint64_t(10), model.size);
    EXPECT_EQ(QuvClusterResourceList::fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec), model.time);
}

TEST(QuvClusterResourceList, PatternsMatchTheWholeLowerCasedPath)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"*.bak", "\\sub\\old.bak", true},   {"*.bak", "\\sub\\old.bak2", false}, {"\\a?c", "\\abc", true},
        {"\\a?c", "\\ac", false},            {"*", "", true},                     {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},          {"*\\tmp\\*", "\\x\\tmp\\", true},   {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, QuvClusterResourceList::matches(c.pattern, c.text)) << c.pattern << " " << c.text;

    QuvClusterResourceList list("/Sub/*;;  *.TMP");
    EXPECT_TRUE(list.excludesFolder("\\sub\\"));
    EXPECT_TRUE(list.excludesFile("\\Notes.Tmp"));
    EXPECT_TRUE(list.excludesFile("\\x.Py"));
    EXPECT_FALSE(list.excludesFile("\\x.png"));
    EXPECT_FALSE(list.excludesFolder("\\other\\"));
}

TEST(QuvClusterResourceList, StopsAtTheFileLimit)
{
    quvtest::TempDir project;
    for (int i = 0; i < 5001; ++i)
        std::ofstream(project.file("f" + std::to_string(i) + ".dat"));
    quvtest::NotifyCapture log;
    QuvClusterResourceList list("");
    list.scanFolder(project.path());
    EXPECT_EQ(QuvClusterResourceList::FILE_LIMIT, list.entries().size());
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Cluster resource sync limit of 5000 files reached.",
                                        "          Ensure script is placed within its own directory and only "
                                        "necessary resources are within the folder."}),
              log.lines());
}

TEST(QuvClusterResourceList, ListTextCarriesEntriesAndKey)
{
    quvtest::TempDir project;
    project.write("a.png", "abc");
    project.write("empty.dat", "");
    QuvClusterResourceList list("");
    list.scanFolder(project.path());
    const std::string text = list.listText(std::string(40, 'a'));

    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    EXPECT_EQ(std::string(40, 'a'), root["folder"].asString());
    ASSERT_EQ(2u, root["files"].size());
    EXPECT_EQ("a.png", root["files"][0][0].asString());
    EXPECT_EQ(3u, root["files"][0][1].asUInt64());
    EXPECT_EQ(list.entries()[0].time, root["files"][0][2].asUInt64());

    QuvClusterResourceList none("");
    none.scanFolder(project.file("missing"));
    EXPECT_TRUE(none.entries().empty());
    EXPECT_NE(std::string::npos, none.listText("k").find("\"files\" : []"));
}

TEST(QuvClusterResourceList, FileTimesRoundTrip)
{
    struct Case
    {
        std::int64_t seconds;
        std::int64_t nanoseconds;
        std::uint64_t fileTime;
    };
    const Case cases[] = {
        {0, 0, 116444736000000000ULL},
        {1, 100, 116444736010000001ULL},
        {1700000000, 123456700, 133444736001234567ULL},
        {-11644473600LL, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.fileTime, QuvClusterResourceList::fileTime(c.seconds, c.nanoseconds));
        std::int64_t seconds = -1, nanoseconds = -1;
        QuvClusterResourceList::unixTime(c.fileTime, seconds, nanoseconds);
        EXPECT_EQ(c.seconds, seconds);
        EXPECT_EQ(c.nanoseconds, nanoseconds);
    }
    // Below 100 ns a file time has no place.
    EXPECT_EQ(116444736000000000ULL, QuvClusterResourceList::fileTime(0, 99));
}

TEST(QuvClusterResourcePaths, FolderKeyHashesTheWholeWideCanonicalPath)
{
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", QuvPython::Sha1Hex("abc", 3));

    quvtest::TempDir parent;
    fs::create_directories(parent.file("project/sub"));
    const std::string canonical = fs::canonical(parent.file("project")).string();
    std::string wide;
    for (char c : canonical)
    {
        wide += c;
        wide += '\0';
    }
    const std::string expected = QuvPython::Sha1Hex(wide.data(), wide.size());
    EXPECT_EQ(expected, QuvPython::ResourceFolderKey(parent.file("project")));
    EXPECT_EQ(expected, QuvPython::ResourceFolderKey(parent.file("project/sub/..")));
    // Projects under one parent get keys of their own.
    fs::create_directories(parent.file("project2"));
    EXPECT_NE(expected, QuvPython::ResourceFolderKey(parent.file("project2")));
    EXPECT_EQ("", QuvPython::ResourceFolderKey(parent.file("missing")));

    EXPECT_TRUE(QuvPython::IsResourceFolderKey(expected));
    for (const std::string& refused : {std::string(39, 'a'), std::string(41, 'a'), std::string(40, 'A'),
                                       std::string("../x"), std::string("/tmp/x"), std::string(39, 'a') + "g"})
        EXPECT_FALSE(QuvPython::IsResourceFolderKey(refused)) << refused;
}

TEST(QuvClusterResourcePaths, RefusesSystemAndUserFolders)
{
    quvtest::TempDir home;
    fs::create_directories(home.file("config"));
    fs::create_directories(home.file("Pictures"));
    fs::create_directories(home.file("data"));
    fs::create_directories(home.file("cache"));
    fs::create_directories(home.file("tmp"));
    fs::create_directories(home.file("projects/demo"));
    std::ofstream(home.file("config/user-dirs.dirs"))
        << "# user folders\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_DESKTOP_DIR=\"$HOME/\"\n";
    quvtest::ScopedVariable homeVariable("HOME", home.path().c_str());
    quvtest::ScopedVariable config("XDG_CONFIG_HOME", home.file("config").c_str());
    quvtest::ScopedVariable data("XDG_DATA_HOME", home.file("data").c_str());
    quvtest::ScopedVariable cache("XDG_CACHE_HOME", home.file("cache").c_str());
    quvtest::ScopedVariable temporary("TMPDIR", home.file("tmp").c_str());

    const std::string installation = quv::ipc::executableFolder() + "/..";
    const std::vector<std::string> refused = {
        "/",           "/usr",     "/usr/share", "/etc",         "/bin",
        "/var/tmp",    "/proc/1",  "/dev",       "/tmp",         installation,
        installation + "/bin", home.path(), home.file("Pictures"), home.file("config"), home.file("data"),
        home.file("cache"),    home.file("tmp"), home.file("missing"), "",
    };
    for (const std::string& folder : refused)
        EXPECT_FALSE(QuvPython::IsSyncableFolder(folder)) << folder;
    EXPECT_TRUE(QuvPython::IsSyncableFolder(home.file("projects/demo")));
    EXPECT_TRUE(QuvPython::IsSyncableFolder(home.file("projects/demo/")));
}

TEST(QuvClusterResourcePaths, CacheRootFollowsTheUsersCacheFolder)
{
    {
        quvtest::ScopedVariable cache("XDG_CACHE_HOME", "/x/cache");
        EXPECT_EQ("/x/cache/Kelmiran/ClusterResource5", QuvPython::ResourceCacheFolder());
    }
    {
        quvtest::ScopedVariable cache("XDG_CACHE_HOME", "relative");
        quvtest::ScopedVariable home("HOME", "/x/home");
        EXPECT_EQ("/x/home/.cache/Kelmiran/ClusterResource5", QuvPython::ResourceCacheFolder());
    }
    {
        quvtest::ScopedVariable cache("XDG_CACHE_HOME", nullptr);
        quvtest::ScopedVariable home("HOME", nullptr);
        quvtest::ScopedVariable temporary("TMPDIR", "/x/tmp");
        EXPECT_EQ("/x/tmp/Kelmiran-" + std::to_string(::getuid()) + "/ClusterResource5",
                  QuvPython::ResourceCacheFolder());
    }
}

struct SentRecord
{
    int param1;
    int param2;
    std::string message;
    std::uint64_t time;
    std::uint64_t mask;
};

QuvClusterResourceRequests::Sender recorder(std::vector<SentRecord>& sent)
{
    return [&sent](const QuvCommandRecord& record, std::uint64_t mask) {
        EXPECT_EQ(92, record.command);
        std::uint32_t low = 0, high = 0;
        std::memcpy(&low, &record.x, sizeof low);
        std::memcpy(&high, &record.y, sizeof high);
        sent.push_back({record.param1, record.param2,
                        record.message ? std::string(record.message, static_cast<std::size_t>(record.messageSize))
                                       : std::string(),
                        (std::uint64_t(high) << 32) | low, mask});
    };
}

TEST(QuvClusterResourceRequests, HonoursOnlyListedPaths)
{
    QuvClusterResourceRequests requests;
    requests.begin({"a.png", "sub\\b.osgt", "c.wav"});
    quvtest::NotifyCapture log;
    const std::string first = "{\"files\": [\"a.png\", \"..\\\\..\\\\secret\", \"/etc/passwd\", \"sub\\\\b.osgt\", 7]}";
    requests.record(0x2, first.c_str(), first.size() + 1);
    const std::string second = "{\"files\": [\"a.png\"]}";
    requests.record(0x8, second.c_str(), second.size() + 1);
    requests.record(0x10, "not json", 9);
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Ignoring resource request for '..\\..\\secret'",
                                        "** WARNING: Ignoring resource request for '/etc/passwd'"}),
              log.lines());
    EXPECT_EQ(std::uint64_t(0x1A), requests.requestingMask());
    EXPECT_EQ((std::map<std::string, std::uint64_t>{{"a.png", 0xA}, {"sub\\b.osgt", 0x2}}), requests.requests());

    requests.clear();
    EXPECT_EQ(std::uint64_t(0), requests.requestingMask());
    EXPECT_TRUE(requests.requests().empty());
}

TEST(QuvClusterResourceRequests, SendsAFileInChunksWithItsTime)
{
    quvtest::TempDir folder;
    std::string bytes(2 * QuvClusterResourceRequests::CHUNK + 10, 'x');
    bytes[QuvClusterResourceRequests::CHUNK] = 'y';
    const std::string path = folder.write("big.dat", bytes);
    struct stat info;
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    const std::uint64_t time = QuvClusterResourceList::fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);

    std::vector<SentRecord> sent;
    quvtest::NotifyCapture log;
    QuvClusterResourceRequests::sendFile(path, "sub\\big.dat", 0x6, recorder(sent));
    EXPECT_EQ((std::vector<std::string>{"** NOTIFY: Syncing resource: 'sub\\big.dat'"}), log.lines());
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ(3, sent[0].param1);
    EXPECT_EQ(1, sent[0].param2);
    EXPECT_EQ("sub\\big.dat", sent[0].message);
    std::string received;
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(2, sent[i].param2);
        received += sent[i].message;
    }
    EXPECT_EQ(QuvClusterResourceRequests::CHUNK, sent[1].message.size());
    EXPECT_EQ(bytes, received);
    EXPECT_EQ(3, sent[4].param2);
    EXPECT_EQ(time, sent[4].time);
    for (const SentRecord& record : sent)
        EXPECT_EQ(std::uint64_t(0x6), record.mask);

    sent.clear();
    QuvClusterResourceRequests::sendFile(folder.file("missing"), "missing", 0x2, recorder(sent));
    EXPECT_TRUE(sent.empty());
}

} // namespace
