// The development environment drives a running script through its command
// block: tests/bridge/ipc_loop.py runs in the bridge's test host with the
// development flag (0x40) and has tests/bridge/ipc_writer.py write records
// into the block, which the frame step runs.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;

ChildResult runWriter(const std::string& mode, const std::string& frameLimit)
{
    ScriptRun run("ipc_loop.py", ScriptRun::testFile("bridge/ipc_loop.py"));
    run.program(QUV_BRIDGE_HOST).options({"--flags", "0x40"}).arguments({mode, frameLimit});
    run.file("ipc_writer.py", ScriptRun::testFile("bridge/ipc_writer.py"));
    return run.run();
}

TEST(IpcBlockRun, RecordsRunInTheirOrderAndAnUnterminatedMessageEndsAtItsField)
{
    ChildResult result = runWriter("records", "600");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"writer: wrote records\n", "** Load Time:", "ipc marker\n"}));
    EXPECT_EQ(std::string::npos, result.out.find("frames done")) << result.out;
    // 406 has no handler; the pump goes on. The log line is the message's
    // 256 bytes, never the block's bytes after the field.
    EXPECT_TRUE(quvtest::inOrder(result.err, {"ValueError: Invalid command ID\n", std::string(256, 'B')}));
    EXPECT_EQ(std::string::npos, result.err.find(std::string(256, 'B') + "Z")) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find(std::string(257, 'B'))) << result.err;
}

TEST(IpcBlockRun, ACountOfFiveHundredWarnsAndRunsNothing)
{
    ChildResult result = runWriter("corrupt", "5");
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"writer: wrote corrupt\n", "frames done\n"}));
    EXPECT_EQ(std::string::npos, result.out.find("corrupt block ran")) << result.out;
    EXPECT_NE(std::string::npos, result.err.find("** WARNING: Ignoring corrupt command block (count 500)\n"))
        << result.err;
}

TEST(IpcBlockRun, WithoutTheDevelopmentFlagThereIsNoBlock)
{
    ScriptRun run("ipc_loop.py", ScriptRun::testFile("bridge/ipc_loop.py"));
    run.program(QUV_BRIDGE_HOST).arguments({"records", "5"});
    run.file("ipc_writer.py", ScriptRun::testFile("bridge/ipc_writer.py"));
    ChildResult result = run.run();
    EXPECT_TRUE(exitedWith(10, result));
    EXPECT_NE(std::string::npos, result.out.find("FAILED: writer exit code 1")) << result.out;
    EXPECT_NE(std::string::npos, result.err.find("FileNotFoundError")) << result.err;
}

} // namespace
