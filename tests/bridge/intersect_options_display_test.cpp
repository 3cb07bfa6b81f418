// tests/bridge/intersect_options.py through the runner on the X display: a
// line through the box it places before view 0, an option with an action and
// its OPTION_EVENT, the window hidden and shown by an option (read here from
// the X server), and the shutdown's steps in their order after command 63.

#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

TEST(IntersectOptionsScript, LinesHitTheBoxOptionsActAndTheEngineShutsDownInOrder)
{
    ScriptRun run("intersect_options.py", ScriptRun::testFile("bridge/intersect_options.py"));
    run.config("quv.logLevel = LOG_DEBUG\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());

    // The script waits for each answer in a file beside it.
    const unsigned long window = run.waitForWindow();
    ASSERT_NE(0u, window) << run.out() << run.err();
    ASSERT_TRUE(run.waitForOutput("hidden\n")) << run.out() << run.err();
    EXPECT_TRUE(quvtest::waitFor([&] { return !run.x().isMapped(window); })) << "the window stayed mapped";
    std::ofstream(run.path("seen_hidden")) << "\n";
    ASSERT_TRUE(run.waitForOutput("shown\n")) << run.out() << run.err();
    EXPECT_TRUE(quvtest::waitFor([&] { return run.x().isMapped(window); })) << "the window stayed unmapped";
    std::ofstream(run.path("seen_shown")) << "\n";

    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    // The near face of the unit box at facade z 5 is at 4.5, the far one at 5.5.
    EXPECT_TRUE(quvtest::inOrder(result.out, {"first 4.5\n", "all 4.5 5.5\n"}));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"** INFO: Two sided light model enabled\n",
                                              "option quv.lightModel.twoSided 1\n",
                                              "option quv.window.visible 0\n", "hidden\n",
                                              "option quv.window.visible 1\n", "shown\n", "quit\n"}));
    EXPECT_TRUE(quvtest::inOrder(
        result.out,
        {"** DEBUG: Deleting links\n", "** DEBUG: Deleting GL objects\n", "** DEBUG: Deleting viewer\n",
         "** DEBUG: Deleting event handlers\n", "** DEBUG: Deleting network objects\n",
         "** DEBUG: Deleting animation paths\n", "** DEBUG: Deleting shaders\n", "** DEBUG: Deleting textures\n",
         "** DEBUG: Deleting windows\n", "** DEBUG: Deleting views\n", "** DEBUG: Deleting scenes\n",
         "** DEBUG: Deleting nodes\n", "** DEBUG: Deleting physics engine\n", "** DEBUG: Deleting custom nodes\n",
         "** DEBUG: Deleting extensions\n", "** DEBUG: Deleting sensors\n", "** DEBUG: Deleting modifiers\n",
         "** DEBUG: Deleting imagegen\n", "** DEBUG: Deleting media\n", "** DEBUG: Deleting sound3d engine\n",
         "** DEBUG: Deleting sounds\n", "** DEBUG: Closing COM\n", "** DEBUG: Closing Winsock\n"}))
        << result.out;
}

} // namespace
