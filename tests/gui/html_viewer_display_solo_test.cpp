// The HTML viewer link on a running main window: the queue's records as a
// viewer would read them, the exclusive 0600 objects (a stale one of ours
// replaced, another user's refused), the lock's 500 ms waits and its
// recovery from a dead holder, the other script threads a show lets in while
// it waits, and the viewer program started from a temporary installation
// (the test's fake viewer) once it is installed.

#include "core/QuvEngineState.h"
#include "gui/HtmlViewerQueue.h"
#include "gui/QuvHtmlViewerLink.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"
#include "tests/gui/HtmlQueueReader.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/SharedObjectPath.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

const std::string kFailed = "** ERROR: Failed to create html viewer";
const std::string kBusy = "** WARNING: HTML viewer queue busy, command dropped";

std::string queueName() { return htmlViewerQueueName(); }

// The access bits of the object; -1 when it does not exist.
int accessBits(const std::string& name)
{
    struct stat info;
    return ::stat(quvtest::sharedObjectPath(name).c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The viewer's window: 800 x 600 for the sizes below.
void sizeWindow()
{
    engine().Display_SetSize(800, 600);
    ASSERT_TRUE(quvtest::framesUntil(engine(), [] {
        return QuvEngineState::get().lastWindowWidth == 800 && QuvEngineState::get().lastWindowHeight == 600;
    }));
}

using HtmlViewer = quvtest::RunningWindowTest;

TEST_F(HtmlViewer, TwoPagesInARowLeaveOnlyTheSecondAndLongTextsAreCut)
{
    if (!started())
        return;
    sizeWindow();
    quvtest::NotifyCapture log;
    engine().Display_ShowHTML("http://example.invalid/one", 7);
    engine().Display_ShowHTML("http://example.invalid/two", 7);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/two", "2 533 400", "1 133 100", "3 1 1"}),
              quvtest::readHtmlQueue());
    EXPECT_EQ(0600, accessBits(queueName()));
    EXPECT_EQ(0600, accessBits(HtmlViewerQueue::lockName(queueName())));
    EXPECT_EQ((std::vector<std::string>{kFailed, kFailed}), log.lines()) << "no viewer: each show tries again";

    // Flags 0: navigate and an invisible show.
    engine().Display_ShowHTML("http://example.invalid/", 0);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/", "3 0 1"}), quvtest::readHtmlQueue());

    // 2000 characters arrive as their first 1023 and a 0.
    const std::string url = "http://example.invalid/" + std::string(2000 - 23, 'x');
    htmlViewerNavigate(url);
    const std::vector<std::string> records = quvtest::readHtmlQueue();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("5 " + url.substr(0, 1023), records[0]);

    // Fifteen records at most; later ones are dropped silently.
    for (int i = 0; i < 20; ++i)
        htmlViewerSetPosition(i, i);
    EXPECT_EQ(15u, quvtest::readHtmlQueue().size());
    EXPECT_EQ("1 13 13", quvtest::readHtmlQueue().back());

    closeHtmlViewer();
    EXPECT_EQ(-1, accessBits(queueName())) << "closing removes both names";
    EXPECT_EQ(-1, accessBits(HtmlViewerQueue::lockName(queueName())));
}

TEST_F(HtmlViewer, AStaleQueueOfOursIsReplaced)
{
    if (!started())
        return;
    // A block left by an earlier process of the same id: wider access, records waiting.
    quv::ipc::SharedMemoryOptions leftOver;
    leftOver.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    {
        auto stale = quv::ipc::SharedMemory::open(queueName(), HtmlViewerQueue::kBlockSize, leftOver);
        ASSERT_TRUE(stale);
        static_cast<unsigned char*>(stale->data())[0] = 9;
    }
    ASSERT_EQ(9u, quvtest::readHtmlQueue().size());
    engine().Display_ShowHTML("http://example.invalid/", 1);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/", "3 1 1"}), quvtest::readHtmlQueue());
    closeHtmlViewer();
}

TEST_F(HtmlViewer, AQueueNamePreCreatedByAnotherUserRefusesTheStart)
{
    if (!started())
        return;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make an object of another user";
    const std::string system = quv::ipc::SharedMemory::systemName(queueName());
    const pid_t maker = ::fork();
    if (maker == 0)
    {
        // Another user's block, open to everybody so that a careless engine would use it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::shm_open(system.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        ::_exit(fd >= 0 && ::fchmod(fd, 0666) == 0 && ::ftruncate(fd, HtmlViewerQueue::kBlockSize) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(maker, ::waitpid(maker, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    quvtest::NotifyCapture log;
    engine().Display_ShowHTML("http://example.invalid/", 1);
    EXPECT_EQ(std::vector<std::string>{kFailed}, log.lines());
    // Still there, still the other user's, and unwritten.
    struct stat info;
    ASSERT_EQ(0, ::stat(quvtest::sharedObjectPath(queueName()).c_str(), &info));
    EXPECT_EQ(65534u, info.st_uid);
    std::vector<char> bytes(HtmlViewerQueue::kBlockSize, 1);
    const int fd = ::shm_open(system.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(static_cast<ssize_t>(bytes.size()), ::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
    EXPECT_EQ(std::vector<char>(HtmlViewerQueue::kBlockSize, 0), bytes);
    EXPECT_EQ(-1, accessBits(HtmlViewerQueue::lockName(queueName())));
    ::shm_unlink(system.c_str());
}

// Opens the queue's lock as the viewer does.
std::unique_ptr<quv::ipc::SharedMutex> viewerLock()
{
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    return quv::ipc::SharedMutex::open(HtmlViewerQueue::lockName(queueName()), options);
}

TEST_F(HtmlViewer, ADeadHoldersLockIsRecoveredAndALiveOneDropsCommands)
{
    if (!started())
        return;
    engine().Display_ShowHTML("http://example.invalid/one", 1);
    std::unique_ptr<quv::ipc::SharedMutex> lock = viewerLock();
    ASSERT_TRUE(lock);

    // A holder that ends without unlocking.
    pid_t holder = ::fork();
    if (holder == 0)
    {
        lock->lock(-1);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(holder, ::waitpid(holder, &status, 0));
    quvtest::NotifyCapture recovered;
    engine().Display_ShowHTML("http://example.invalid/two", 1);
    EXPECT_EQ(std::vector<std::string>{kFailed}, recovered.lines()) << "no busy warning";
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/two", "3 1 1"}), quvtest::readHtmlQueue());

    // A holder that lives: every command waits 500 ms at most and is dropped.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    holder = ::fork();
    if (holder == 0)
    {
        lock->lock(-1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    quvtest::NotifyCapture busy;
    htmlViewerSetSize(10, 10);
    htmlViewerHide();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ((std::vector<std::string>{kBusy, kBusy, kBusy}), busy.lines()) << "size, hide's clear and hide";
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/two", "3 1 1"}), quvtest::readHtmlQueue());

    // The killed holder's lock comes back too.
    htmlViewerHide();
    EXPECT_EQ(std::vector<std::string>{"4"}, quvtest::readHtmlQueue());
    closeHtmlViewer();
}

// Each of a show's five waits for the queue (navigate's clear and push, size,
// position, show) lets other script threads in, one at a time; one that
// closes the viewer, as the engine's shutdown does, leaves the waiting
// command its lock and block, and the show's later commands find no queue.
TEST_F(HtmlViewer, AShowLetsOtherScriptThreadsInOnlyWhileItWaitsForTheQueue)
{
    if (!started())
        return;
    sizeWindow();
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    int nested = 0;
    others->atOpen = [&] { nested += others->open > 1 ? 1 : 0; };
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        engine().Display_ShowHTML("http://example.invalid/one", 7);
    }
    EXPECT_EQ(5, others->brackets);
    EXPECT_EQ(0, nested);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/one", "2 533 400", "1 133 100", "3 1 1"}),
              quvtest::readHtmlQueue());

    others = new quvtest::IntrudingYield;
    others->atOpen = [&] {
        if (others->brackets == 2)
            closeHtmlViewer();
    };
    quvtest::NotifyCapture log;
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        engine().Display_ShowHTML("http://example.invalid/two", 7);
    }
    EXPECT_EQ(2, others->brackets) << "the commands after the close wait for nothing";
    EXPECT_EQ(std::vector<std::string>{kFailed}, log.lines()) << "no busy warning";
    EXPECT_EQ(-1, accessBits(queueName()));
    EXPECT_EQ(-1, accessBits(HtmlViewerQueue::lockName(queueName())));
}

TEST_F(HtmlViewer, AMissingProgramIsStartedOnceInstalledAndQuitsAtClose)
{
    if (!started())
        return;
    sizeWindow();
    quvtest::TempDir home;
    quvtest::TempDir logs;
    const std::string logPath = logs.file("viewer.log");
    ::setenv("QUV_TEST_HTML_LOG", logPath.c_str(), 1);
    QuvEngineState::get().installDirectory = home.path() + "/";
    const std::string page = home.write("help.html", "<html></html>");

    quvtest::NotifyCapture log;
    engine().Display_ShowHTML(page.c_str(), 7);
    EXPECT_EQ(std::vector<std::string>{kFailed}, log.lines());

    std::filesystem::create_directories(home.file("bin"));
    // A link: the program finds the engine library beside its real file.
    std::filesystem::create_symlink(QUVTEST_PLUGIN_DIR "/fake_html_viewer", home.file("bin/QuvHTMLViewer"));
    engine().Display_ShowHTML(page.c_str(), 7);
    EXPECT_EQ(std::vector<std::string>{kFailed}, log.lines()) << "started";
    ASSERT_TRUE(quvtest::waitFor([&] { return quvtest::readFile(logPath).find("\n3 1 1\n") != std::string::npos; },
                                 30.0))
        << quvtest::readFile(logPath);
    // A third show finds the viewer running: no second start.
    engine().Display_ShowHTML(page.c_str(), 1);
    ASSERT_TRUE(quvtest::waitFor([&] {
        const std::string text = quvtest::readFile(logPath);
        return text.find("\n3 1 1\n") != text.rfind("\n3 1 1\n");
    }, 30.0)) << quvtest::readFile(logPath);

    closeHtmlViewer();
    ASSERT_TRUE(quvtest::waitFor([&] { return quvtest::readFile(logPath).find("\n6\n") != std::string::npos; }, 30.0))
        << quvtest::readFile(logPath);
    char window[24];
    std::snprintf(window, sizeof window, "%016lX", engine().Display_GetWindow());
    const std::string expected = std::string("argv ") + window + " " + queueName() + "\nmodes 600 600\n5 " + page +
                                 "\n2 533 400\n1 133 100\n3 1 1\n5 " + page + "\n3 1 1\n6\n";
    EXPECT_EQ(expected, quvtest::readFile(logPath));
    EXPECT_EQ(-1, accessBits(queueName()));
    EXPECT_EQ(-1, accessBits(HtmlViewerQueue::lockName(queueName())));
    ::unsetenv("QUV_TEST_HTML_LOG");
}

} // namespace
