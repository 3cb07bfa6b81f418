// A world script that drew real models ends with its own exit code: through
// the runner stand-in on the program's X server, without a crash or a hang
// while the engine shuts down.

#include "tests/support/ModelFiles.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EngineExit, AScriptThatDrewRealModelsEndsWithItsOwnExitCode)
{
    quvtest::ScriptRun run("models_exit.py", quvtest::ScriptRun::testFile("core/models_exit.py"));
    const std::vector<std::string> models = quvtest::writeModelFiles(run.folder());
    ASSERT_EQ(7u, models.size());
    // The scene graph's .ply reader leaks a few names per read.
    run.arguments(models).keepLibrariesForLeakReports();
    quvtest::ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(5, result));
    EXPECT_NE(std::string::npos, result.out.find("drew 10 frames\n")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
