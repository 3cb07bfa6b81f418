// tests/anim/particles.py through the runner stand-in on a private X server:
// the fountain of tests/anim/particles/data shoots green particles upward
// from eye height; after two seconds they show above the emitter and none
// below it, stopping the system empties the window by the next frame, and
// playing it brings the particles back.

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
using quvtest::ScriptRun;

const RGB kGreen{0, 255, 0};

struct GreenCount
{
    int above = 0;
    int below = 0;
};

// Green pixels of the window above and below its middle row, left out a
// band of a tenth of the height around it, where the emitter's newest
// particles stand.
GreenCount countGreen(const quvtest::WindowImage& image)
{
    GreenCount count;
    const int band = image.height / 10;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            if (!quvtest::nearColour(image.at(x, y), kGreen, 40))
                continue;
            if (y < image.height / 2 - band)
                ++count.above;
            else if (y > image.height / 2 + band)
                ++count.below;
        }
    return count;
}

TEST(ParticlesScript, TheFountainShowsStopsAndPlaysAgain)
{
    ScriptRun run("particles.py", ScriptRun::testFile("anim/particles.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({"fountain.osgt"});
    run.file("fountain.osgt", ScriptRun::testFile("anim/particles/data/fountain.osgt"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    ASSERT_TRUE(run.start());

    GreenCount seen;
    // Waits for the script to reach the stage, then until the window shows
    // what the check accepts (hang guard 30 s), then lets the script go on.
    const auto stage = [&](int number, const std::function<bool()>& check) {
        bool shown = run.waitForOutput("stage " + std::to_string(number) + "\n");
        for (int i = 0; i < 600 && shown && run.running(); ++i)
        {
            const quvtest::WindowImage image = run.capture();
            if (image)
            {
                seen = countGreen(image);
                if (check())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        shown = shown && check();
        std::ofstream(run.path("ack" + std::to_string(number))) << "ok";
        return shown;
    };
    EXPECT_TRUE(stage(1, [&] { return seen.above >= 200 && seen.below == 0; }))
        << "above " << seen.above << ", below " << seen.below;
    EXPECT_TRUE(stage(2, [&] { return seen.above == 0 && seen.below == 0; })) << "stopped: above " << seen.above;
    EXPECT_TRUE(stage(3, [&] { return seen.above >= 200 && seen.below == 0; }))
        << "played again: above " << seen.above << ", below " << seen.below;

    const ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("** ERROR")) << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("** ERROR")) << result.err;
    EXPECT_NE(std::string::npos, result.out.find("257/1 2.0\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("state done\n")) << result.out;
}

} // namespace
