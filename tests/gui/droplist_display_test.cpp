// tests/gui/droplist.py through the runner on the program's own X server,
// worked with xdotool and read back with XGetImage: a click opens the
// popup below the box, the arrow keys and Return pick with one LIST_EVENT,
// a press dragged onto an item picks in one gesture, a click on the
// selected item and Escape close the popup without a change.

#include "tests/gui/WidgetScript.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

// The box spans canvas rows 180 to 220; the popup lists a, b and c below
// it, each item one text height plus a 10-pixel margin high, so row 150
// lies in the popup and row 115 on "b" for text heights of 25 to 35.
constexpr int kBoxX = 160;
constexpr int kBoxY = 200;
constexpr int kPopupY = 150;
constexpr int kItemBY = 115;

class DropListRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run = quvtest::widgetScriptRun("droplist.py");
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->waitForOutput("\"ready\"")) << run->out() << run->err();
        window = run->waitForWindow();
        ASSERT_NE(0ul, window);
        drop = quvtest::jsonId(run->out(), "drop");
    }

    void TearDown() override
    {
        if (run && run->running())
            std::ofstream(run->path("quit")) << "\n";
    }

    bool at(int x, int y, const std::string& then) { return quvtest::xdotoolAt(window, x, y, then); }
    static bool key(const std::string& name)
    {
        return std::system(("xdotool key --delay 50 " + name + " >/dev/null 2>&1").c_str()) == 0;
    }
    std::string button(int state) const
    {
        return "{\"button\": " + std::to_string(state) + ", \"event\": \"button\", \"id\": " + std::to_string(drop) + "}";
    }
    std::string list(int oldSel, int newSel) const
    {
        return "{\"event\": \"list\", \"id\": " + std::to_string(drop) + ", \"new\": " + std::to_string(newSel) +
               ", \"old\": " + std::to_string(oldSel) + "}";
    }
    std::size_t count(const std::string& what) const
    {
        const std::string out = run->out();
        std::size_t n = 0;
        for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    }
    // Whether the popup row shows something other than the black clear colour.
    bool popupShown()
    {
        quvtest::WindowImage shot = run->capture();
        return shot && !quvtest::nearColour(shot.at(kBoxX, quvtest::windowRow(kPopupY)), RGB{0, 0, 0}, 8);
    }
    bool waitPopup(bool shown)
    {
        return quvtest::waitFor([&] { return popupShown() == shown; }, 20.0);
    }
    void quit()
    {
        std::ofstream(run->path("quit")) << "\n";
        EXPECT_TRUE(exitedWith(0, run->wait()));
    }

    std::unique_ptr<ScriptRun> run;
    unsigned long window = 0;
    int drop = -1;
};

TEST_F(DropListRun, KeysPickAnItemAndReturnClosesThePopup)
{
    ASSERT_TRUE(waitPopup(false)) << "closed at first";
    ASSERT_TRUE(at(kBoxX, kBoxY, "click 1"));
    ASSERT_TRUE(run->waitForOutput(button(1))) << run->out();
    EXPECT_TRUE(waitPopup(true)) << "the popup opens below the box";

    ASSERT_TRUE(key("Down Down Return"));
    ASSERT_TRUE(run->waitForOutput(button(0))) << run->out();
    EXPECT_EQ(1u, count("\"event\": \"list\"")) << run->out();
    EXPECT_TRUE(quvtest::inOrder(run->out(), {button(1), list(0, 2), button(0)})) << run->out();
    EXPECT_TRUE(waitPopup(false)) << "Return closes the popup";
    quit();
}

TEST_F(DropListRun, APressDraggedOntoAnItemPicksItInOneGesture)
{
    ASSERT_TRUE(at(kBoxX, kBoxY, "mousedown 1"));
    ASSERT_TRUE(run->waitForOutput(button(1))) << run->out();
    ASSERT_TRUE(at(kBoxX, kPopupY + 10, ""));
    ASSERT_TRUE(at(kBoxX, kItemBY, "mouseup 1"));
    ASSERT_TRUE(run->waitForOutput(list(0, 1))) << run->out();
    ASSERT_TRUE(run->waitForOutput(button(0))) << run->out();
    EXPECT_TRUE(waitPopup(false));
    quit();
}

TEST_F(DropListRun, ClickingTheSelectedItemOrEscapeClosesWithoutAChange)
{
    ASSERT_TRUE(at(kBoxX, kBoxY, "click 1"));
    ASSERT_TRUE(run->waitForOutput(button(1))) << run->out();
    ASSERT_TRUE(waitPopup(true));
    // "a", the selected item, lies right below the box.
    ASSERT_TRUE(at(kBoxX, kBoxY - 40, "click 1"));
    ASSERT_TRUE(run->waitForOutput(button(0))) << run->out();
    EXPECT_TRUE(waitPopup(false));

    ASSERT_TRUE(at(kBoxX, kBoxY, "click 1"));
    ASSERT_TRUE(quvtest::waitFor([&] { return count(button(1)) == 2; }, 20.0)) << run->out();
    ASSERT_TRUE(waitPopup(true));
    ASSERT_TRUE(key("Down Escape"));
    ASSERT_TRUE(quvtest::waitFor([&] { return count(button(0)) == 2; }, 20.0)) << run->out();
    EXPECT_TRUE(waitPopup(false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0u, count("\"event\": \"list\"")) << run->out();
    quit();
}

} // namespace
