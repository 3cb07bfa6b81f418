// A published copy of the launcher in its render loop, on the test program's
// private X server: the quit signals end the loop the way closing the console
// would, and the script's exit handler runs; the loading window the copy is
// given (a window of the test's own) is asked to close when the graphics
// start.

#include "tests/launcher/PublishedCopy.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using launchertest::PublishedCopy;
using launchertest::Trailer;
using launchertest::trailerBytes;
using launchertest::wide;
using quvtest::ChildResult;
using quvtest::exitedWith;

// A published copy of tests/launcher/loading.py with its loading window and
// publish path, and the script's arguments after them.
std::unique_ptr<PublishedCopy> loadingCopy(const quvtest::TempDir& scripts, unsigned long window,
                                           std::vector<std::string> scriptArguments = {})
{
    launchertest::copyScript(scripts, "loading.py");
    Trailer trailer;
    trailer.path = wide(scripts.path() + "/loading.py");
    auto copy = std::make_unique<PublishedCopy>(trailerBytes(trailer));
    std::vector<std::string> arguments = {std::to_string(window), scripts.path()};
    arguments.insert(arguments.end(), scriptArguments.begin(), scriptArguments.end());
    copy->prepare(arguments, true)->setWorkingDirectory(scripts.path());
    return copy;
}

TEST(LauncherLoop, AQuitSignalEndsTheLoopAndRunsTheExitHandler)
{
    ASSERT_TRUE(quvtest::PrivateXvfb::start());
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signal));
        quvtest::TempDir scripts;
        launchertest::copyScript(scripts, "quit_signal.py");
        scripts.write("quvcore.cfg", "quv.max_frame_rate = 30\n");
        Trailer trailer;
        trailer.path = wide(scripts.path() + "/quit_signal.py");
        PublishedCopy copy(trailerBytes(trailer));
        copy.prepare({"0", scripts.path()}, true)->setWorkingDirectory(scripts.path());
        ASSERT_TRUE(copy.start());
        // A generous hang guard only: the first frame may take long on a loaded machine.
        ASSERT_TRUE(copy.waitForLine("looping\n", 90.0)) << copy.out();
        ASSERT_TRUE(copy.running()) << copy.out();
        copy.signal(signal);
        ChildResult result = copy.wait();
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_NE(std::string::npos, result.out.find("exit handler ran\n")) << result.out;
    }
}

TEST(LauncherLoading, TheLoadingWindowIsAskedToCloseWhenTheGraphicsStart)
{
    ASSERT_TRUE(quvtest::PrivateXvfb::start());
    quvtest::XClient x;
    ASSERT_TRUE(x.open());
    const unsigned long loading = x.createWindow("loading");
    const unsigned long other = x.createWindow("other");
    quvtest::TempDir scripts;
    std::unique_ptr<PublishedCopy> copy = loadingCopy(scripts, loading);
    const ChildResult result = copy->wait();
    ASSERT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("graphics started\n")) << result.out;
    EXPECT_EQ(1, x.takeDeleteRequests(loading, 30.0));
    EXPECT_EQ(0, x.takeDeleteRequests(other, 0.0));
}

TEST(LauncherLoading, ALoadingWindowGoneBeforeTheGraphicsChangesNothing)
{
    ASSERT_TRUE(quvtest::PrivateXvfb::start());
    quvtest::XClient x;
    ASSERT_TRUE(x.open());
    const unsigned long loading = x.createWindow("loading");
    quvtest::TempDir scripts;
    std::unique_ptr<PublishedCopy> copy = loadingCopy(scripts, loading, {"go"});
    ASSERT_TRUE(copy->start());
    // The copy checked the window at its start; it goes before the graphics do.
    ASSERT_TRUE(copy->waitForLine("waiting\n", 60.0)) << copy->out();
    x.destroyWindow(loading);
    scripts.write("go", "");
    const ChildResult result = copy->wait();
    ASSERT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("graphics started\n")) << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("ERROR")) << result.err;
}

} // namespace
