// tests/scene/vertex_link.py through the runner on a private X server: a
// link from a group node drives one vertex of an on-the-fly triangle, through
// the vertex's linkable that command 308 hands out.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

namespace {

using quvtest::ScriptRun;

TEST(VertexLinkScript, ALinkedVertexFollowsItsNode)
{
    ScriptRun run("vertex_link.py", ScriptRun::testFile("scene/vertex_link.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    EXPECT_TRUE(quvtest::passedChecks(run.run(), "vertex done"));
}

} // namespace
