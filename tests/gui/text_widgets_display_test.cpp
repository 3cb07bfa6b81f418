// tests/gui/text_widgets.py through the runner on the program's own X
// server, worked with xdotool and read back with XGetImage: typing into a
// text box and editing it with keys reaches the script as TEXTBOX_EVENTs,
// Return ends the editing, a press outside gives the focus up and goes on;
// a click on a tab selects it with LIST_EVENT and shows the highlight.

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
#include <vector>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

class TextWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run = quvtest::widgetScriptRun("text_widgets.py");
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->waitForOutput("\"ready\"")) << run->out() << run->err();
        window = run->waitForWindow();
        ASSERT_NE(0ul, window);
        box = quvtest::jsonId(run->out(), "box");
        tabs = quvtest::jsonId(run->out(), "tabs");
    }

    void TearDown() override
    {
        if (run && run->running())
            std::ofstream(run->path("quit")) << "\n";
    }

    bool at(int x, int y, const std::string& then) { return quvtest::xdotoolAt(window, x, y, then); }
    bool xdotool(const std::string& arguments)
    {
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }
    static std::string button(int id, int state)
    {
        return "{\"button\": " + std::to_string(state) + ", \"event\": \"button\", \"id\": " + std::to_string(id) + "}";
    }

    // The (new text, cursor) of the box's TEXTBOX_EVENTs whose texts differ.
    std::vector<std::pair<std::string, int>> edits() const
    {
        std::vector<std::pair<std::string, int>> found;
        const std::string out = run->out();
        const std::regex line("\\{\"cursor\": (\\d+), \"event\": \"text\", \"id\": \\d+, \"key\": \"[^\"]*\", "
                              "\"new\": \"([^\"]*)\", \"old\": \"([^\"]*)\"\\}");
        for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
            if ((*it)[2] != (*it)[3])
                found.push_back({(*it)[2], std::stoi((*it)[1])});
        return found;
    }

    std::unique_ptr<ScriptRun> run;
    unsigned long window = 0;
    int box = -1;
    int tabs = -1;
};

TEST_F(TextWidgets, TypingEditsTheTextBoxAndReturnEndsIt)
{
    ASSERT_TRUE(at(160, 180, "click 1"));
    ASSERT_TRUE(run->waitForOutput(button(box, 1))) << run->out();
    ASSERT_TRUE(xdotool("type --delay 50 bc"));
    ASSERT_TRUE(xdotool("key --delay 50 Home"));
    ASSERT_TRUE(xdotool("type --delay 50 a"));
    ASSERT_TRUE(xdotool("type --delay 50 \xc3\xbc"));
    ASSERT_TRUE(xdotool("key --delay 50 BackSpace"));
    ASSERT_TRUE(quvtest::waitFor([&] { return edits().size() >= 5; }, 20.0)) << run->out();
    // JSON writes the u with diaeresis as an escape.
    const std::vector<std::pair<std::string, int>> expected = {
        {"b", 1}, {"bc", 2}, {"abc", 1}, {"a\\u00fcbc", 2}, {"abc", 1}};
    EXPECT_EQ(expected, edits()) << run->out();
    EXPECT_NE(std::string::npos, run->out().find("\"key\": \"65360\"")) << "Home, its texts equal";

    ASSERT_TRUE(xdotool("key --delay 50 Return"));
    ASSERT_TRUE(run->waitForOutput(button(box, 0))) << run->out();
    EXPECT_NE(std::string::npos, run->out().find("\"key\": \"65293\", \"new\": \"abc\", \"old\": \"abc\"}"))
        << run->out();

    // Focused again, a press on the tab y gives the focus up and selects y.
    ASSERT_TRUE(at(160, 180, "click 1"));
    ASSERT_TRUE(quvtest::waitFor([&] {
        const std::string out = run->out();
        std::size_t n = 0;
        for (std::size_t at = out.find(button(box, 1)); at != std::string::npos; at = out.find(button(box, 1), at + 1))
            ++n;
        return n == 2;
    }, 20.0)) << run->out();
    ASSERT_TRUE(at(160, 80, "click 1"));
    ASSERT_TRUE(run->waitForOutput("\"new\": 1, \"old\": 0, \"rows\": [1, 3, \"y\"]")) << run->out();
    EXPECT_TRUE(quvtest::inOrder(run->out(), {button(box, 0), "\"event\": \"list\""})) << run->out();

    std::ofstream(run->path("quit")) << "\n";
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

TEST_F(TextWidgets, ClickingATabSelectsItOnce)
{
    ASSERT_TRUE(at(160, 80, "click 1"));
    ASSERT_TRUE(run->waitForOutput("\"new\": 1, \"old\": 0, \"rows\": [1, 3, \"y\"]")) << run->out();
    // The highlight (highBack) lies under the selected tab, left of its label.
    const RGB highBack{31, 140, 214};
    EXPECT_TRUE(quvtest::waitFor([&] {
        quvtest::WindowImage shot = run->capture();
        return shot && quvtest::nearColour(shot.at(160, quvtest::windowRow(95)), highBack, 1);
    }, 20.0));
    ASSERT_TRUE(at(160, 80, "click 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(std::string::npos, run->out().find("\"new\": 1, \"old\": 1")) << run->out();
    const std::string out = run->out();
    EXPECT_EQ(out.find("\"event\": \"list\""), out.rfind("\"event\": \"list\"")) << "one LIST_EVENT\n" << out;

    std::ofstream(run->path("quit")) << "\n";
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

} // namespace
