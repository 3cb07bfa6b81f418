// tests/gui/values.py through the runner on the program's own X server,
// worked with xdotool and read back with XGetImage: the slider's tick is
// dragged without a jump, Escape puts it back, the bar shows its fill and
// empty pictures on either side of the tick; the progress bar's label
// changes colour at the split and presses, drags and Escape set its value.

#include "tests/support/ScriptRun.h"
#include "tests/gui/WidgetScript.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const RGB kBlue{31, 140, 214};  // highBack, activeText, the fill picture
const RGB kEmpty{205, 205, 205}; // the empty picture

class Values : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run = quvtest::widgetScriptRun("values.py");
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->waitForOutput("\"ready\"")) << run->out() << run->err();
        window = run->waitForWindow();
        ASSERT_NE(0ul, window);
        slider = idOf("slider");
        bar = idOf("bar");
    }

    void TearDown() override
    {
        if (run && run->running())
            std::ofstream(run->path("quit")) << "\n";
    }

    int idOf(const std::string& name) { return quvtest::jsonId(run->out(), name); }

    // xdotool on the run's X server at canvas pixel (x, y), counted from the bottom left.
    bool at(int x, int y, const std::string& then) { return quvtest::xdotoolAt(window, x, y, then); }
    bool key(const std::string& name)
    {
        return std::system(("xdotool key --window " + std::to_string(window) + " " + name + " >/dev/null 2>&1").c_str()) ==
               0;
    }

    // The "pos" values of the widget's SLIDER_EVENTs so far.
    std::vector<float> positions(int id) const
    {
        std::vector<float> found;
        const std::string out = run->out();
        const std::regex line("\\{\"dragging\": (true|false), \"event\": \"slider\", \"id\": " + std::to_string(id) +
                              ", \"pos\": ([-0-9.e]+)\\}");
        for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
            found.push_back(std::stof((*it)[2]));
        return found;
    }
    bool waitForPositions(int id, std::size_t count)
    {
        return quvtest::waitFor([&] { return positions(id).size() >= count; }, 20.0);
    }
    // Whether a slider event of the dragging state was reported.
    bool reported(const std::string& text) const { return run->out().find(text) != std::string::npos; }
    // Waits until the run has reported the slider's grab for the count-th
    // time. A frame sends the pointer's motion before the button events it
    // queued, so a move sent before the press was handled would reach the
    // slider ahead of its grab and be lost to the drag.
    bool waitForGrab(std::size_t count)
    {
        const std::string grab =
            "{\"button\": 1, \"dragging\": true, \"event\": \"button\", \"id\": " + std::to_string(slider) + "}";
        return quvtest::waitFor([&] {
            const std::string out = run->out();
            std::size_t seen = 0;
            for (std::size_t at = out.find(grab); at != std::string::npos; at = out.find(grab, at + 1))
                ++seen;
            return seen >= count;
        }, 20.0);
    }

    quvtest::WindowImage image()
    {
        quvtest::WindowImage shot;
        quvtest::waitFor([&] { return static_cast<bool>(shot = run->capture()); }, 20.0);
        return shot;
    }
    static const RGB& pixel(const quvtest::WindowImage& shot, int x, int y) { return shot.at(x, 239 - y); }

    std::unique_ptr<ScriptRun> run;
    unsigned long window = 0;
    int slider = -1;
    int bar = -1;
};

TEST_F(Values, SliderDragsWithoutAJumpAndEscapePutsTheTickBack)
{
    // Position 0: the tick centre is 144 pixels left of the bar centre (16).
    ASSERT_TRUE(at(22, 185, "mousedown 1"));
    ASSERT_TRUE(waitForGrab(1)) << run->out();
    // Each move is waited for: on a machine that draws a frame or two a
    // second, moves sent at once would reach the slider as one.
    std::size_t moves = 0;
    for (int x = 40; x <= 166; x += 21)
    {
        ASSERT_TRUE(at(x, 185, ""));
        ASSERT_TRUE(waitForPositions(slider, ++moves)) << run->out();
    }
    ASSERT_TRUE(quvtest::waitFor([&] {
        const std::vector<float> seen = positions(slider);
        return !seen.empty() && std::fabs(seen.back() - 0.5f) <= 1.0f / 288.0f;
    }, 20.0)) << run->out();
    const std::vector<float> dragged = positions(slider);
    EXPECT_GE(dragged.size(), 5u);
    EXPECT_LT(dragged.front(), 0.1f) << "no jump at the grab";
    EXPECT_FALSE(reported("\"dragging\": false, \"event\": \"slider\"")) << run->out();
    ASSERT_TRUE(at(166, 185, "mouseup 1"));
    ASSERT_TRUE(run->waitForOutput("{\"button\": 0, \"dragging\": false, \"event\": \"button\", \"id\": " +
                                   std::to_string(slider) + "}"))
        << run->out();

    // Fill picture left of the tick, the empty one right of it.
    quvtest::WindowImage shot = image();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(quvtest::nearColour(pixel(shot, 100, 180), kBlue, 2));
    EXPECT_TRUE(quvtest::nearColour(pixel(shot, 230, 180), kEmpty, 2));

    // A second drag ended by Escape: the tick goes back with one event.
    const std::size_t before = positions(slider).size();
    ASSERT_TRUE(at(166, 185, "mousedown 1"));
    ASSERT_TRUE(waitForGrab(2)) << run->out();
    ASSERT_TRUE(at(230, 185, ""));
    ASSERT_TRUE(waitForPositions(slider, before + 1)) << run->out();
    const std::size_t moved = positions(slider).size();
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(waitForPositions(slider, moved + 1)) << run->out();
    ASSERT_TRUE(at(230, 185, "mouseup 1"));
    EXPECT_NEAR(0.5f, positions(slider).back(), 1.0f / 288.0f);

    // A click where the tick already is sends nothing.
    ASSERT_TRUE(at(160, 185, "click 1"));
    ASSERT_TRUE(at(20, 20, "click 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(moved + 1, positions(slider).size()) << run->out();

    std::ofstream(run->path("quit")) << "\n";
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

TEST_F(Values, ProgressBarLabelSplitsAndPointerSetsTheValue)
{
    EXPECT_NE(std::string::npos, run->out().find("\"progress\": 0.25")) << run->out();
    EXPECT_TRUE(positions(bar).empty()) << "set by script: no event";

    // The bar spans x 10 to 310; 0.25 splits it at 85. The label starts at 20.
    quvtest::WindowImage shot = image();
    ASSERT_TRUE(shot);
    // Glyph edges blend with the bar, so colours are told apart by their
    // channels: white-ish text over the blue fill, blue-ish text over the
    // grey empty part, and nothing white past the split.
    auto whitish = [](const RGB& c) { return c[0] > 200; };
    auto bluish = [](const RGB& c) { return c[2] - c[0] > 100; };
    auto white = [](const RGB& c) { return c[0] >= 250 && c[1] >= 250 && c[2] >= 250; };
    int whiteLeft = 0, blueRight = 0, whiteRight = 0;
    for (int y = 72; y <= 105; ++y)
    {
        for (int x = 20; x < 84; ++x)
            whiteLeft += whitish(pixel(shot, x, y));
        for (int x = 87; x < 180; ++x)
        {
            blueRight += bluish(pixel(shot, x, y));
            whiteRight += white(pixel(shot, x, y));
        }
    }
    EXPECT_GT(whiteLeft, 30) << "highText over the fill";
    EXPECT_GT(blueRight, 30) << "activeText over the empty part";
    EXPECT_EQ(0, whiteRight);

    // A press at the right quarter, then a drag to the left end.
    ASSERT_TRUE(at(235, 90, "mousedown 1"));
    ASSERT_TRUE(waitForPositions(bar, 1)) << run->out();
    EXPECT_NEAR(0.75f, positions(bar)[0], 0.01f);
    ASSERT_TRUE(at(5, 90, ""));
    ASSERT_TRUE(waitForPositions(bar, 2)) << run->out();
    ASSERT_TRUE(at(5, 90, "mouseup 1"));
    EXPECT_EQ(0.0f, positions(bar).back());
    EXPECT_EQ(2u, positions(bar).size()) << run->out();

    // A press at the middle, a drag right and Escape: back to 0 with one event.
    // The press's own event comes first, so the move cannot overtake it.
    ASSERT_TRUE(at(160, 90, "mousedown 1"));
    ASSERT_TRUE(waitForPositions(bar, 3)) << run->out();
    ASSERT_TRUE(at(250, 90, ""));
    ASSERT_TRUE(quvtest::waitFor([&] { return positions(bar).size() >= 4 && positions(bar).back() > 0.7f; }, 20.0))
        << run->out();
    const std::size_t moved = positions(bar).size();
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(waitForPositions(bar, moved + 1)) << run->out();
    ASSERT_TRUE(at(250, 90, "mouseup 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(moved + 1, positions(bar).size()) << run->out();
    EXPECT_EQ(0.0f, positions(bar).back());

    std::ofstream(run->path("quit")) << "\n";
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

} // namespace
