// tests/bridge/pick_stereo.py through the runner stand-in on a private X
// server: the window commands' picks and conversions as the script prints
// them, and its window read back in mono and side by side (each state held
// by the script until the test has read it).

#include "tests/bridge/HeldStates.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::kClear;
using quvtest::kRed;
using quvtest::text;
using quvtest::ScriptRun;

// The words of the first output line that starts with the words of `start`.
std::vector<std::string> line(const std::string& out, const std::string& start)
{
    std::istringstream lines(out);
    std::string text;
    while (std::getline(lines, text))
        if (text.compare(0, start.size() + 1, start + " ") == 0)
        {
            std::istringstream words(text);
            std::vector<std::string> result;
            for (std::string word; words >> word;)
                result.push_back(word);
            return result;
        }
    return {};
}

// The numbers of a line after its first `skip` words.
std::vector<double> numbers(const std::vector<std::string>& words, std::size_t skip)
{
    std::vector<double> out;
    for (std::size_t i = skip; i < words.size(); ++i)
        out.push_back(std::stod(words[i]));
    return out;
}

TEST(PickStereoScript, PicksConvertsAndDrawsSideBySide)
{
    ScriptRun run("pick_stereo.py", ScriptRun::testFile("bridge/pick_stereo.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    // Each state is held until the test says it has read the window.
    const std::vector<RGB> mono = quvtest::readHeldState(run, "mono", {{0.5, 0.5}}, [](const std::vector<RGB>& p) {
        return quvtest::nearColour(p[0], kRed);
    });
    // The frame before the switch may still be on screen at first.
    const std::vector<RGB> split =
        quvtest::readHeldState(run, "side by side", {{0.25, 0.5}, {0.5, 0.5}, {0.75, 0.5}},
                               [](const std::vector<RGB>& p) { return quvtest::nearColour(p[1], kClear); });
    ASSERT_EQ(1u, mono.size()) << run.out() << run.err();
    ASSERT_EQ(3u, split.size()) << run.out() << run.err();
    const RGB left = split[0], middle = split[1], right = split[2];
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    const std::string& out = result.out;
    EXPECT_EQ(std::string::npos, out.find("FAILED")) << out;

    EXPECT_TRUE(quvtest::nearColour(mono[0], kRed)) << text(mono[0]);
    EXPECT_TRUE(quvtest::nearColour(left, kRed)) << text(left);
    EXPECT_TRUE(quvtest::nearColour(right, kRed)) << text(right);
    EXPECT_TRUE(quvtest::nearColour(middle, kClear)) << text(middle);

    const std::vector<std::string> box = line(out, "box");
    ASSERT_EQ(2u, box.size()) << out;
    const std::string id = box[1];

    // 177: the box's near face, its normal towards the eye; nothing near the corner.
    const std::vector<std::string> centre = line(out, "177 0.50 0.50");
    ASSERT_EQ(11u, centre.size()) << out;
    EXPECT_EQ("True", centre[3]);
    EXPECT_EQ(id, centre[4]);
    const std::vector<double> place = numbers(centre, 5);
    EXPECT_NEAR(0.0, place[0], 0.01);
    EXPECT_NEAR(1.82, place[1], 0.01);
    EXPECT_NEAR(4.5, place[2], 1e-3);
    EXPECT_NEAR(0.0, place[3], 1e-3);
    EXPECT_NEAR(0.0, place[4], 1e-3);
    EXPECT_NEAR(-1.0, place[5], 1e-3);
    const std::vector<std::string> corner = line(out, "177 0.02 0.02");
    ASSERT_GE(corner.size(), 5u) << out;
    EXPECT_EQ("False", corner[3]);
    EXPECT_EQ("-1", corner[4]);

    // 279: the box's centre at the window's centre, 5 ahead.
    const std::vector<double> screen = numbers(line(out, "279"), 1);
    ASSERT_EQ(3u, screen.size()) << out;
    EXPECT_NEAR(0.5, screen[0], 0.01);
    EXPECT_NEAR(0.5, screen[1], 0.01);
    EXPECT_NEAR(5.0, screen[2], 0.01);

    // 217: the view axis, from 0.0001 ahead of the eye.
    const std::vector<double> segment = numbers(line(out, "217"), 1);
    ASSERT_EQ(6u, segment.size()) << out;
    EXPECT_NEAR(0.0, segment[0], 1e-4);
    EXPECT_NEAR(1.82, segment[1], 1e-4);
    EXPECT_NEAR(0.0001, segment[2], 1e-5);
    EXPECT_NEAR(0.0, segment[3], 0.01);
    EXPECT_NEAR(1.82, segment[4], 0.01);
    EXPECT_GT(segment[5], 5.0);

    // 15 side by side: the box in either half, nothing between the halves.
    EXPECT_EQ((std::vector<std::string>{"15", "0.25", "0.50", id}), line(out, "15 0.25 0.50")) << out;
    EXPECT_EQ((std::vector<std::string>{"15", "0.75", "0.50", id}), line(out, "15 0.75 0.50")) << out;
    EXPECT_EQ((std::vector<std::string>{"15", "0.50", "0.50", "-1"}), line(out, "15 0.50 0.50")) << out;
    EXPECT_TRUE(quvtest::inOrder(out, {"state mono\n", "state side by side\n", "state done\n"}));
}

} // namespace
