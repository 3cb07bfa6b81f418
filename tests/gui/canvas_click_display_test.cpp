// tests/gui/canvas_click.py through the runner on the program's own X
// server, clicked and moved with xdotool: a click on a GUI group on a
// screen-ortho canvas turns into button events and never reaches the
// script's press handler; other clicks do; the canvas pick finds the box; the
// canvas cursor follows relative motion only while its mouse style says so.

#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using quvtest::ScriptRun;
using quvtest::exitedWith;

// Runs xdotool on the run's X server (DISPLAY names it); whether it succeeded.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The last "cursor x y" line of the output; (-1, -1) without one.
std::pair<int, int> lastCursor(const std::string& out)
{
    const std::size_t at = out.rfind("cursor ");
    if (at == std::string::npos)
        return {-1, -1};
    std::istringstream line(out.substr(at + 7));
    int x = -1, y = -1;
    line >> x >> y;
    return {x, y};
}

void touch(const ScriptRun& run, const std::string& name) { std::ofstream(run.path(name)) << "\n"; }

TEST(CanvasClick, GroupClicksBecomeButtonEventsAndRelativeMotionMovesTheCursor)
{
    ScriptRun run("canvas_click.py", ScriptRun::testFile("gui/canvas_click.py"));
    run.config("quv.window.width = 320\nquv.window.height = 240\n")
        .arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("ready")) << run.out() << run.err();
    const unsigned long window = run.waitForWindow();
    ASSERT_NE(0ul, window);
    for (int i = 0; i < 100 && !run.capture(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::istringstream header(run.out().substr(run.out().find("canvas ")));
    std::string word;
    int canvas = -1, group = -1, box = -1, mode = -1;
    header >> word >> canvas >> word >> group >> word >> box >> word >> mode;
    EXPECT_EQ(2, mode);
    EXPECT_NE(std::string::npos, run.out().find("pick " + std::to_string(box) + "\n")) << run.out();

    // The box's centre is canvas pixel (120, 70), counted from the bottom.
    const std::string onBox = "mousemove --window " + std::to_string(window) + " 120 169";
    ASSERT_TRUE(xdotool(onBox + " click 1"));
    ASSERT_TRUE(run.waitForOutput("button " + std::to_string(group) + " 0")) << run.out();
    EXPECT_TRUE(quvtest::inOrder(run.out(), {"button " + std::to_string(group) + " 1\n",
                                             "button " + std::to_string(group) + " 0\n"}));
    EXPECT_EQ(std::string::npos, run.out().find("mousedown")) << run.out();

    ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(window) + " 20 20 click 1"));
    ASSERT_TRUE(run.waitForOutput("mousedown 1")) << run.out();
    ASSERT_TRUE(xdotool(onBox + " click 3"));
    auto presses = [&run] {
        int n = 0;
        for (std::size_t at = run.out().find("mousedown"); at != std::string::npos;
             at = run.out().find("mousedown", at + 1))
            ++n;
        return n;
    };
    EXPECT_TRUE(quvtest::waitFor([&] { return presses() == 2; }, 30.0)) << run.out();

    // Relative motion moves the cursor to the right while style 2 is on.
    touch(run, "relative");
    ASSERT_TRUE(run.waitForOutput("style 10")) << run.out();
    ASSERT_TRUE(quvtest::waitFor([&] { return lastCursor(run.out()).first >= 0; }, 30.0)) << run.out();
    const std::pair<int, int> before = lastCursor(run.out());
    ASSERT_TRUE(xdotool("mousemove_relative 10 0"));
    EXPECT_TRUE(quvtest::waitFor([&] { return lastCursor(run.out()).first > before.first; }, 30.0))
        << before.first << "\n" << run.out();

    touch(run, "style8");
    ASSERT_TRUE(run.waitForOutput("style 8")) << run.out();
    const std::pair<int, int> held = lastCursor(run.out());
    ASSERT_TRUE(xdotool("mousemove_relative 10 0"));
    ASSERT_TRUE(xdotool("mousemove_relative 0 10"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(held, lastCursor(run.out())) << run.out();

    touch(run, "quit");
    EXPECT_TRUE(exitedWith(0, run.wait()));
}

} // namespace
