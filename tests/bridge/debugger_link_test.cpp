// The debugger link against a stand-in of the development environment
// (tests/bridge/fake_ide.py): framing both ways, a length the link will not
// allocate, cancel, starting through command 80, no module without the
// flag, and a server of another user refused.

#include "tests/bridge/DebuggerRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;
using quvtest::inOrder;

ChildResult runScenario(const std::string& scenario)
{
    auto run = bridgetest::debuggerScenario(scenario);
    run->withoutDisplay();
    return run->run();
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const std::string kLost = "raised OSError Lost connection to debugger\n";

TEST(DebuggerLink, MessagesTravelBothWaysAndAHugeLengthClosesTheLink)
{
    ChildResult result = runScenario("frames");
    EXPECT_TRUE(exitedWith(0, result));
    // The start message is a bare header: the next bytes are the next message.
    EXPECT_TRUE(inOrder(result.out, {"ide: got 1 b''\n", "ide: got 2 b'next'\n", "ide: got 3 b'\\xc3\\xbc'\n",
                                     "ide: got 4 b'\\x00\\x01'\n", "ide: host exit 0\n"}));
    EXPECT_TRUE(inOrder(result.out, {"quvbdb imported\n", "quvbdb start True\n", "recv returned (5, b'')\n",
                                     "recv returned (6, b'\\x00\\x01\\x00')\n",
                                     "recv big 8 204800 True\n", "recv huge " + kLost,
                                     "resident below 256 MiB True\n", "send after " + kLost, "recv after " + kLost,
                                     "quvbdb stop\n"}));
    EXPECT_EQ(std::string::npos, result.out.find("IDE FAILED")) << result.out;
}

TEST(DebuggerLink, CancelReleasesAWaitingRecvAndEndsTheLink)
{
    ChildResult result = runScenario("cancel");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(inOrder(result.out, {"quvbdb start True\n", "waiting recv " + kLost, "reader ended True\n",
                                     "send after cancel " + kLost, "recv after cancel " + kLost, "quvbdb stop\n"}));
}

TEST(DebuggerLink, CommandEightyStartsTheDebuggerOnce)
{
    ChildResult result = runScenario("command80");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(inOrder(result.out, {"quvbdb start False\n", "sent 80 twice\n", "quvbdb stop\n"}));
    EXPECT_EQ(1u, occurrences(result.out, "quvbdb start")) << result.out;
    EXPECT_EQ(1u, occurrences(result.out, "ide: got 1 b''\n")) << result.out;
}

TEST(DebuggerLink, AServerOfAnotherUserIsRefused)
{
    ChildResult result = runScenario("otheruid");
    if (result.out.find("ide: skipped") != std::string::npos)
        GTEST_SKIP() << "a server of another user needs root";
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.err.find("** ERROR: Failed to connect to debugger\n")) << result.err;
    EXPECT_TRUE(inOrder(result.out, {"import _quvbdb failed ModuleNotFoundError\n", "quvbdb imported False\n"}));
}

TEST(DebuggerLink, WithoutALinkThereIsNoModuleAndTheScriptDebuggerIsNeverImported)
{
    struct Case
    {
        const char* flags;
        bool error; // the flag asked for a debugger that is not there
    };
    for (const Case& c : {Case{"0", false}, Case{"0x400", true}})
    {
        SCOPED_TRACE(c.flags);
        ScriptRun run("debug_script.py", ScriptRun::testFile("bridge/debug_script.py"));
        run.program(QUV_BRIDGE_HOST).options({"--flags", c.flags}).arguments({"nolink"}).withoutDisplay();
        run.file("quvbdb.py", ScriptRun::testFile("bridge/quvbdb.py"));
        // A runtime folder of its own: no pipe pair is served there.
        run.env("XDG_RUNTIME_DIR", run.folder());
        ChildResult result = run.run();
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_TRUE(inOrder(result.out, {"import _quvbdb failed ModuleNotFoundError\n", "quvbdb imported False\n"}));
        EXPECT_EQ(c.error, result.err.find("** ERROR: Failed to connect to debugger\n") != std::string::npos)
            << result.err;
    }
}

} // namespace
