// tests/anim/non_finite_path.py through the runner: infinite values given to
// a running path are refused, so the frame loop goes on (an infinite speed
// used to walk the repeating path without end and freeze the loop).

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

TEST(NonFinitePathScript, InfiniteSpeedsTimesAndWaitsAreRefusedAndTheLoopGoesOn)
{
    ScriptRun run("non_finite_path.py", ScriptRun::testFile("anim/non_finite_path.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    const ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("speed 1.0\n")) << result.out;
    const std::string log = result.out + result.err;
    EXPECT_TRUE(quvtest::inOrder(log, {"** WARNING: Path_SetSpeed refused a non-finite value\n",
                                       "** WARNING: Path_SetTime refused a non-finite value\n",
                                       "** WARNING: WaitTime refused a non-finite value\n"}));
}

} // namespace
