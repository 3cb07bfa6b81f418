// tests/bridge/display_rn.py through the runner stand-in on a private X
// server: a render node made and set through the render-node commands draws
// the world once more, nested in the window's pass, into a 64 x 64 corner of
// the window, stops drawing under auto-cull with nothing watched and draws
// again once the box it shows is watched.

#include "tests/bridge/HeldStates.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::ScriptRun;

const RGB kRed{255, 0, 0};
const RGB kClear{51, 77, 102};

TEST(RenderNodeScript, DrawsTheCornerUntilAutoCullFindsNothingWatched)
{
    ScriptRun run("display_rn.py", ScriptRun::testFile("bridge/display_rn.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\nquv.window.width = 320\nquv.window.height = 240\n")
        .arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    // The render node's viewport is (0, 0, 64, 64) from the window's bottom
    // left: (32, 32) is the box at its centre, (4, 4) beside the box.
    const std::vector<std::pair<double, double>> corner = {{32.0 / 320, 1.0 - 32.0 / 240},
                                                           {4.0 / 320, 1.0 - 4.0 / 240}};
    auto boxInTheCorner = [](const std::vector<RGB>& p) {
        return quvtest::nearColour(p[0], kRed) && quvtest::nearColour(p[1], kClear);
    };
    const std::vector<RGB> plain = quvtest::readHeldState(run, "plain", corner, boxInTheCorner);
    const std::vector<RGB> culled = quvtest::readHeldState(run, "auto-cull", corner, [](const std::vector<RGB>& p) {
        return quvtest::nearColour(p[0], kClear) && quvtest::nearColour(p[1], kClear);
    });
    const std::vector<RGB> watched = quvtest::readHeldState(run, "watched", corner, boxInTheCorner);
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    ASSERT_EQ(2u, plain.size()) << result.out << result.err;
    ASSERT_EQ(2u, culled.size()) << result.out << result.err;
    ASSERT_EQ(2u, watched.size()) << result.out << result.err;
    EXPECT_TRUE(boxInTheCorner(plain));
    EXPECT_TRUE(quvtest::nearColour(culled[0], kClear));
    EXPECT_TRUE(quvtest::nearColour(culled[1], kClear));
    EXPECT_TRUE(boxInTheCorner(watched));
    EXPECT_NE(std::string::npos, result.out.find("67/5 QuvScene\n")) << result.out;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"state plain\n", "state auto-cull\n", "state watched\n", "state done\n"}));
}

} // namespace
