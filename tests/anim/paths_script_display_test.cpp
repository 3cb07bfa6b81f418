// tests/anim/paths.py through the runner on a private X server: a path of
// three points read back in each loop mode, as a spline, turned and at
// constant speed; then run with its events, which come in the order the path
// reaches them and once each, with the linked node at the end; then looping.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

TEST(PathsScript, ANodeFollowsAPathThatRaisesItsEventsInOrder)
{
    ScriptRun run("paths.py", ScriptRun::testFile("anim/paths.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    const ChildResult result = run.run();
    EXPECT_TRUE(quvtest::passedChecks(result, "paths done"));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"events in order ['first', 'corner', 'late', 'done']\n",
                                              "laps ['lap', 'lap']\n", "paths done\n"}))
        << result.out;
}

} // namespace
