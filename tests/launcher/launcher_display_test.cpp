// A published copy of the launcher in its render loop, on the test program's
// private X server: the quit signals end the loop the way closing the console
// would, and the script's exit handler runs.

#include "tests/launcher/PublishedCopy.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

using launchertest::PublishedCopy;
using launchertest::Trailer;
using launchertest::trailerBytes;
using launchertest::wide;
using quvtest::ChildResult;
using quvtest::exitedWith;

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
        ASSERT_TRUE(quvtest::waitFor(
            [&] { return copy.out().find("looping\n") != std::string::npos || !copy.running(); }, 90.0))
            << copy.out();
        ASSERT_TRUE(copy.running()) << copy.out();
        copy.signal(signal);
        ChildResult result = copy.wait();
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_NE(std::string::npos, result.out.find("exit handler ran\n")) << result.out;
    }
}

} // namespace
