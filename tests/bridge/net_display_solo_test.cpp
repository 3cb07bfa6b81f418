// tests/bridge/net.py through the runner on the program's private X server:
// the script's network and mailbox handlers receive what it sent, in one
// frame, and the run ends with exit code 0. The engine listens on port 5000,
// as the quvcore.cfg beside the script says; the inbox lives in a runtime
// folder of the run's own.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ScriptRun;

TEST(NetScript, DatagramsAndMailArriveInOneFrame)
{
    quvtest::TempDir runtime;
    ScriptRun run("net.py", ScriptRun::testFile("bridge/net.py"));
    run.config("quv.network.port_in = 5000\n").env("XDG_RUNTIME_DIR", runtime.path());
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"connection 0 mailbox 0\n", "packets [(0, b'a\\x00b'), (0, b'xyz')]\n",
                                              "done in frame 1\n"}));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
