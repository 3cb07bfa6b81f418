// Scripts through quvrun on the test program's X server: scenes shown,
// hidden, intersected and emptied with their resource context; views placed,
// turned and read back; a second window placed, cleared and removed; user
// data, paused frame time, the theme-change event and command 99 on a
// loaded box; windows changed by a thread while the loop starts; and the
// mapping table of these commands through quvrun_rec, also with module
// quv's objects broken.

#include "tests/bridge/ScriptStages.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::kClear;
using quvtest::text;
using quvtest::ScriptRun;
using quvtest::WindowImage;

const RGB kBlue{0, 0, 255};

// Waits for the script to reach the stage, then until the window's centre
// passes the check (hang guard 30 s), then lets the script go on; whether
// it passed. `centre` and `corner` hold the last reading.
bool stageShows(ScriptRun& run, int number, RGB& centre, RGB& corner, const std::function<bool()>& check)
{
    return quvtest::stageSeen(run, number, [&](const WindowImage& image) {
        centre = image.at(image.width / 2, image.height / 2);
        corner = image.at(2, 2);
        return check();
    });
}

ScriptRun& prepared(ScriptRun& run)
{
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    return run.config("quv.clearcolor = 0.2 0.3 0.4\n");
}

void expectCleanEnd(ScriptRun& run)
{
    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
}

TEST(WindowViewCommandsScript, ScenesShowHideIntersectAndLoseTheirContextsNodes)
{
    ScriptRun run("scenes.py", ScriptRun::testFile("bridge/scenes.py"));
    prepared(run).arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());

    RGB centre, corner;
    const auto boxShows = [&] { return !quvtest::nearColour(centre, kClear, 20); };
    const auto clearShows = [&] { return quvtest::nearColour(centre, kClear, 8); };
    EXPECT_TRUE(stageShows(run, 0, centre, corner, boxShows)) << "the box shows: " << text(centre);
    EXPECT_TRUE(stageShows(run, 1, centre, corner, clearShows)) << "scene 0 hidden: " << text(centre);
    EXPECT_TRUE(stageShows(run, 2, centre, corner, boxShows)) << "scene 0 shown: " << text(centre);
    EXPECT_TRUE(stageShows(run, 3, centre, corner, boxShows)) << "the context's box: " << text(centre);
    EXPECT_TRUE(stageShows(run, 4, centre, corner, clearShows)) << "the context removed: " << text(centre);
    expectCleanEnd(run);
}

TEST(WindowViewCommandsScript, ViewsTurnAndReadBackAndASecondWindowShowsItsClearColour)
{
    ScriptRun run("views.py", ScriptRun::testFile("bridge/views.py"));
    prepared(run);
    ASSERT_TRUE(run.start());

    RGB centre, corner;
    EXPECT_TRUE(stageShows(run, 0, centre, corner, [&] {
        return quvtest::nearColour(centre, kBlue, 8) && quvtest::nearColour(corner, kClear, 8);
    })) << "window 1 in the middle: "
        << text(centre) << ", window 0 around it: " << text(corner);
    EXPECT_TRUE(stageShows(run, 1, centre, corner, [&] { return quvtest::nearColour(centre, kClear, 8); }))
        << "window 1 removed: " << text(centre);
    expectCleanEnd(run);
}

// A script thread that changes windows from the first moment: the loop's
// start preloads every window, and the thread must not get in meanwhile.
// The overlap is a matter of timing, so a few runs.
TEST(WindowViewCommandsScript, AThreadChangesWindowsWhileTheLoopStarts)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        ScriptRun run("window_start.py", ScriptRun::testFile("bridge/window_start.py"));
        prepared(run).arguments({ScriptRun::buildFile("samples/box.osgt")});
        ChildResult result = run.run();
        EXPECT_TRUE(quvtest::exitedWith(0, result)) << "run " << attempt << "\n" << result.out << result.err;
        EXPECT_NE(std::string::npos, result.out.find("churned ")) << result.out << result.err;
        EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
        if (HasFailure())
            break;
    }
}

TEST(WindowViewCommandsScript, TheThemeEventReachesHandlersBeforeTheCommandReturns)
{
    ScriptRun run("theme.py", ScriptRun::testFile("bridge/theme.py"));
    prepared(run);
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"handler called before 348 returned 1\n",
                                              "no event without a theme 1\n"}))
        << result.out << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.err, {"Traceback", "RuntimeError: no theme here"})) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
}

TEST(WindowViewCommandsScript, NodeQueriesOnALoadedBox)
{
    ScriptRun run("node_query.py", ScriptRun::testFile("bridge/node_query.py"));
    prepared(run).arguments({ScriptRun::buildFile("samples/box.osgt")});
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"node mask 2147483649\n", "translation of a removed node [0.0, 0.0, 0.0]\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
}

// The mapping table: every row through the recording facade of quvrun_rec.
TEST(WindowViewCommandsScript, EveryRowPassesItsFieldsToTheFacadeInOrderAndReturnsItsShape)
{
    quvtest::expectMappingTablePasses("cmd_views.py");
}

// Picks, the default canvas, a render node's texture and scene, and a node's
// texture answer None where module quv cannot make the object.
TEST(WindowViewCommandsScript, ObjectAnswersAreNoneWhereTheScriptSideCannotMakeThem)
{
    quvtest::expectMappingTablePasses("lookups.py");
}

} // namespace
