// tests/scene/refused_models.py through the runner: model files a reader of
// the scene graph would crash or hang on are refused with the failure line
// and the reason, and the run ends normally.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

TEST(RefusedModelsScript, FilesTheReaderWouldMishandleFailAndTheScriptGoesOn)
{
    ScriptRun run("refused_models.py", ScriptRun::testFile("scene/refused_models.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("bare.ply", "ply\nformat ascii 1.0\nend_header\n");
    run.file("open.osgt", "#Ascii Scene \n#Version 161 \nosg::Group {\n  Name \"box\n}\n");
    run.file("far.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
    run.file("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_TRUE(quvtest::inOrder(result.out + result.err,
                                 {"** ERROR: Failed to load model: 'bare.ply'\n", "          PLY header names no element\n",
                                  "** ERROR: Failed to load model: 'open.osgt'\n",
                                  "          .osgt quoted string never closes\n",
                                  "** ERROR: Failed to load model: 'far.obj'\n",
                                  "          OBJ faces name vertex 9 of 3\n"}));
}

} // namespace
