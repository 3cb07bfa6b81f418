// Resource synchronisation between two machines of the rig: a master in A
// lists its script folder, the client that B's launch receiver starts fetches
// what it lacks into its cache and loads the script's model from there by
// its relative name; a second run moves nothing, a touched file moves alone.

#include "cluster/QuvClusterResourceList.h"
#include "cluster/QuvClusterResourcePaths.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "platform/Encoding.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TwoMachineRig.h"
#include "tests/support/WaitFor.h"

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
using quvtest::ScriptRun;

const char* const MASTER_SCRIPT = R"(import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0)
model = send(0, 0, -1, 'sub/b.osgt', 0.0)
print('model', model)


def step(event):
    if send(79, -28) >= 60:
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, step, 1, 0, 0))
)";

// The master's block: valid, master, resource sync; the clients all on machine B.
std::unique_ptr<quv::ipc::SharedMemory> writeMasterBlock(unsigned clients)
{
    QuvSharedBlockRecord record;
    record.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_MASTER |
                   QuvSharedBlockRecord::FLAG_RESOURCE_SYNC;
    record.clientCount = clients;
    for (unsigned i = 0; i < clients; ++i)
    {
        record.clientAddresses[i] = 0x0AE76B02; // 10.231.107.2
        record.clientNames[i] = u"machineb";
    }
    record.port = 9300;
    // The run's own configuration stays on the master.
    record.exclusionPatterns = "*.CFG";
    quv::ipc::SharedMemoryOptions options;
    options.existing = quv::ipc::ExistingObject::Replace;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Always;
    auto block = quv::ipc::SharedMemory::open(QuvSharedBlockRecord::masterBlockName(), QuvSharedBlockRecord::SIZE,
                                              options);
    if (block)
        record.encode(static_cast<unsigned char*>(block->data()));
    return block;
}

const char* const LAUNCH_LINE = "Launching in cluster master mode";

// Whether the master read its block and started as a cluster master.
bool launchedAsMaster(const quvtest::ChildResult& master)
{
    return (master.out + master.err).find(LAUNCH_LINE) != std::string::npos;
}

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<std::string> filesBelow(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory())
            paths.push_back(it->path().lexically_relative(folder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::uint64_t fileTimeOf(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    return QuvClusterResourceList::fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

class ResourceSyncRig : public ::testing::Test
{
protected:
    struct Outcome
    {
        quvtest::ChildResult master;
        quvtest::ChildResult receiver;
    };

    // One cluster run: the receiver in B, then the master script in A; a run
    // whose master did not start as one is tried again.
    Outcome runOnce(ScriptRun& master, unsigned clients = 1)
    {
        Outcome outcome;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            outcome = runAttempt(master, clients);
            if (launchedAsMaster(outcome.master))
                break;
            ::sleep(2);
        }
        return outcome;
    }

    Outcome runAttempt(ScriptRun& master, unsigned clients)
    {
        Outcome outcome;
        auto block = writeMasterBlock(clients);
        EXPECT_TRUE(block != nullptr);
        const std::vector<std::string> inClient = rig.inClient();
        std::vector<std::string> arguments(inClient.begin() + 1, inClient.end());
        // Machine B has a file system of its own in a real cluster: an empty
        // folder covers the master's script folder there, so the client
        // finds the script's files only in its cache.
        arguments.insert(arguments.end(), {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                                           "mount -t tmpfs tmpfs \"$0\" && exec \"$@\"", master.folder(),
                                           QUVTEST_LAUNCH_RECEIVER, "--master", quvtest::TwoMachineRig::kMasterAddress,
                                           "--seconds", "90"});
        quvtest::ChildProcess receiver(inClient.front(), arguments);
        receiver.setEnv("XDG_CACHE_HOME", clientCache.path());
        receiver.setWorkingDirectory(clientWorking.path());
        quvtest::TempDir output;
        EXPECT_TRUE(receiver.start(output.path()));
        EXPECT_TRUE(quvtest::waitFor([&] { return receiver.out().find("listening") != std::string::npos; }))
            << receiver.err();
        EXPECT_TRUE(master.start());
        // The block's name is the machine's, in a test run this program's
        // (tests/support/TestIsolation.cpp): every script run it starts while
        // the block exists would take it. The master keeps its mapping, so the
        // name goes as soon as the master has read it.
        master.waitForOutput(LAUNCH_LINE, 60.0);
        block.reset();
        outcome.master = master.wait(60.0);
        // A master that did not start as one sends no launch packet, whatever
        // its exit code: the client never comes, no use waiting for it.
        outcome.receiver = receiver.wait(launchedAsMaster(outcome.master) ? 30.0 : 1.0);
        return outcome;
    }

    void SetUp() override
    {
        std::string reason;
        if (!rig.up(reason))
            GTEST_SKIP() << "cannot create network namespaces: " << reason;
        if (!quvtest::PrivateXvfb::start())
            GTEST_SKIP() << "no X server";
    }

    quvtest::TwoMachineRig rig;
    quvtest::TempDir clientCache;
    quvtest::TempDir clientWorking;
};

// The master's script folder: three data files, a script, a hidden folder,
// a library and a link to a file outside.
void fillScriptFolder(ScriptRun& master, const quvtest::TwoMachineRig& rig, const std::string& secret)
{
    master.within(rig.inMaster())
        .config("quv.window.width = 64\nquv.window.height = 64\n")
        .file("a.png", std::string("\x89PNG not really", 16))
        .file("sub/b.osgt", quvtest::readFile(ScriptRun::buildFile("samples/box.osgt")))
        .file("c.wav", std::string(70000, 'w'))
        .file("s.py", "print('never sent')\n")
        .file(".hidden/x", "hidden")
        .file("lib.so", "not a library");
    ASSERT_EQ(0, ::symlink(secret.c_str(), master.path("link.txt").c_str()));
}

TEST_F(ResourceSyncRig, ClientFetchesWhatItLacksAndOnlyThat)
{
    quvtest::TempDir outside;
    ScriptRun master("master.py", MASTER_SCRIPT);
    fillScriptFolder(master, rig, outside.write("secret.txt", "secret"));

    Outcome first = runOnce(master);
    ASSERT_TRUE(quvtest::exitedWith(0, first.master)) << first.master.err;
    EXPECT_EQ(0, first.receiver.exitCode) << first.receiver.out << first.receiver.err;
    EXPECT_EQ(3, count(first.master.out + first.master.err, "** NOTIFY: Syncing resource: '"))
        << first.master.out << first.master.err;
    EXPECT_EQ(std::string::npos, (first.receiver.out + first.receiver.err).find("Failed to load model"))
        << first.receiver.out << first.receiver.err;

    const std::string key = QuvPython::ResourceFolderKey(master.folder());
    std::string wide;
    for (char c : fs::canonical(master.folder()).string())
    {
        wide += c;
        wide += '\0';
    }
    ASSERT_EQ(QuvPython::Sha1Hex(wide.data(), wide.size()), key);
    const std::string cache = clientCache.path() + "/Kelmiran/ClusterResource5/" + key;
    EXPECT_EQ((std::vector<std::string>{"a.png", "c.wav", "sub/b.osgt"}), filesBelow(cache));
    for (const char* name : {"a.png", "c.wav", "sub/b.osgt"})
    {
        EXPECT_EQ(quvtest::readFile(master.path(name)), quvtest::readFile(cache + "/" + name)) << name;
        EXPECT_EQ(fileTimeOf(master.path(name)), fileTimeOf(cache + "/" + name)) << name;
    }

    Outcome second = runOnce(master);
    ASSERT_TRUE(quvtest::exitedWith(0, second.master)) << second.master.err;
    EXPECT_EQ(0, count(second.master.out + second.master.err, "Syncing resource")) << second.master.out;

    const std::uint64_t before = fileTimeOf(master.path("a.png"));
    struct timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 500000000}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, master.path("a.png").c_str(), times, 0));
    ASSERT_NE(before, fileTimeOf(master.path("a.png")));
    Outcome third = runOnce(master);
    ASSERT_TRUE(quvtest::exitedWith(0, third.master)) << third.master.err;
    EXPECT_EQ(1, count(third.master.out + third.master.err, "** NOTIFY: Syncing resource: 'a.png'"))
        << third.master.out;
    EXPECT_EQ(1, count(third.master.out + third.master.err, "Syncing resource")) << third.master.out;
    EXPECT_EQ(fileTimeOf(master.path("a.png")), fileTimeOf(cache + "/a.png"));
}

TEST_F(ResourceSyncRig, TheSecondClientOfAMachineAsksForNothingAndLoadsTheSameFiles)
{
    quvtest::TempDir outside;
    ScriptRun master("master.py", MASTER_SCRIPT);
    fillScriptFolder(master, rig, outside.write("secret.txt", "secret"));

    Outcome run = runOnce(master, 2);
    ASSERT_TRUE(quvtest::exitedWith(0, run.master)) << run.master.err;
    EXPECT_EQ(0, run.receiver.exitCode) << run.receiver.out << run.receiver.err;
    const std::string all = run.master.out + run.master.err;
    // Each file once, to the first client only.
    EXPECT_EQ(3, count(all, "** NOTIFY: Syncing resource: '")) << all;
    const std::string clients = run.receiver.out + run.receiver.err;
    EXPECT_EQ(std::string::npos, clients.find("Failed to load model")) << clients;
    EXPECT_EQ(std::string::npos, clients.find("did not arrive in time")) << clients;
    EXPECT_EQ(std::string::npos, clients.find("** ERROR")) << clients;
    EXPECT_EQ(2, count(clients, "Loading File: sub/b.osgt")) << clients;
    const std::string cache = clientCache.path() + "/Kelmiran/ClusterResource5/" + QuvPython::ResourceFolderKey(master.folder());
    EXPECT_EQ((std::vector<std::string>{"a.png", "c.wav", "sub/b.osgt"}), filesBelow(cache));
}

} // namespace
