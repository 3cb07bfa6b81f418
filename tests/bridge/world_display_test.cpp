// tests/bridge/world.py through the runner stand-in on the X display: the
// box it places in front of view 0 is read back from the X server while
// frames are drawn, and the run ends cleanly when its thread quits.

#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::kClear;
using quvtest::kRed;
using quvtest::ScriptRun;

TEST(WorldScript, DrawsTheBoxAndEndsFromAScriptThread)
{
    // The script's folder is the engine's working folder: its quvcore.cfg
    // gives the windows their clear colour.
    ScriptRun run("world.py", ScriptRun::testFile("bridge/world.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    RGB centre{-1, -1, -1}, corner{-1, -1, -1};
    bool seen = false;
    // Frames are drawn for about three seconds once the engine is up, which
    // takes long in a sanitizer build on a busy machine: grab until the box
    // shows or the run ends (the deadline only guards a hang).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (run.running() && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        quvtest::WindowImage image = run.capture();
        if (!image)
            continue;
        seen = true;
        centre = image.at(image.width / 2, image.height / 2);
        corner = image.at(2, 2);
        if (quvtest::nearColour(centre, kRed) && quvtest::nearColour(corner, kClear))
            break;
    }
    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(seen) << "the window never showed";
    EXPECT_TRUE(quvtest::nearColour(centre, kRed)) << "centre " << centre[0] << " " << centre[1] << " " << centre[2];
    EXPECT_TRUE(quvtest::nearColour(corner, kClear)) << "corner " << corner[0] << " " << corner[1] << " " << corner[2];
    const std::string stars(78, '*');
    EXPECT_EQ(0u, result.out.find(stars + "\n** Loading world.py\n" + stars + "\n")) << result.out;
    for (const char* line : {"go True\n", "go again True\n", "missing -1\n", "** Load Time: ", "quit from a script thread\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << "\n" << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
