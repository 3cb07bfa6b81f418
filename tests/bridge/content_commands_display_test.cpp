// Scripts through quvrun on the test program's X server: a box saved to a
// new model file and loaded back in its place, the mapping table of the
// texture, shader, effect, animation, avatar, particle, media and sound
// commands through quvrun_rec, and their failure values through quvrun.

#include "tests/bridge/ScriptStages.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::kClear;
using quvtest::ScriptRun;
using quvtest::WindowImage;

// Waits for the stage, then until the window's centre shows the box (or,
// with `box` false, the clear colour; hang guard 30 s), then lets the script
// go on; whether it did.
bool stageShows(ScriptRun& run, int number, bool box, RGB& centre)
{
    return quvtest::stageSeen(run, number, [&](const WindowImage& image) {
        centre = image.at(image.width / 2, image.height / 2);
        return quvtest::nearColour(centre, kClear, box ? 20 : 8) != box;
    });
}

TEST(ContentCommandsScript, ASavedBoxLoadsBackAndDrawsWhereTheOriginalDrew)
{
    ScriptRun run("save.py", ScriptRun::testFile("bridge/save.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    RGB centre{-1, -1, -1};
    EXPECT_TRUE(stageShows(run, 0, false, centre))
        << "the original hidden: (" << centre[0] << ", " << centre[1] << ", " << centre[2] << ")";
    EXPECT_TRUE(stageShows(run, 1, true, centre))
        << "the saved copy: (" << centre[0] << ", " << centre[1] << ", " << centre[2] << ")";
    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("saved True\n")) << result.out << result.err;
}

TEST(ContentCommandsScript, MappingTableThroughTheRecordingFacade)
{
    quvtest::expectMappingTablePasses("cmd_content.py", {ScriptRun::buildFile("samples/box.osgt")});
}

TEST(ContentCommandsScript, FreeIdsAndThePlayersNotBuiltYetAnswerTheirFailureValues)
{
    ScriptRun run("content_standins.py", ScriptRun::testFile("bridge/content_standins.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.arguments({ScriptRun::buildFile("samples/box.osgt")});
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"player -1\n", "mixer filter (0, 0.0, 0.0)\n", "particles None\n"}))
        << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("Traceback")) << result.err;
}

} // namespace
