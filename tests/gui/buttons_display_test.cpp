// tests/gui/buttons.py through the runner on the program's own X server,
// worked with xdotool and read back with XGetImage: push and toggle buttons
// in theme colours, a toggle group, a checkbox and a radio group, each
// reporting BUTTON_EVENTs as JSON lines, and the radio-group readers.

#include "tests/support/ScriptRun.h"
#include "tests/gui/WidgetScript.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const RGB kActiveBack{242, 242, 242};
const RGB kHighBack{31, 140, 214}; // also activeBorder and the blue of the pictures
const RGB kBlack{0, 0, 0};

class Buttons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run = quvtest::widgetScriptRun("buttons.py", extraConfig());
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->waitForOutput("\"ready\"")) << run->out() << run->err();
        window = run->waitForWindow();
        ASSERT_NE(0ul, window);
        for (const char* name : {"ok", "a", "b", "check"})
            ids[name] = idOf(name);
        std::smatch radios;
        const std::string out = run->out();
        ASSERT_TRUE(std::regex_search(out, radios, std::regex("\"radios\": \\[(\\d+), (\\d+), (\\d+)\\]")));
        for (int i = 0; i < 3; ++i)
            radio[i] = std::stoi(radios[i + 1]);
    }

    void TearDown() override
    {
        if (run && run->running())
            touch("quit");
    }

    // Options the run's configuration adds to the window's.
    virtual std::string extraConfig() const { return ""; }

    int idOf(const std::string& name) { return quvtest::jsonId(run->out(), name); }

    // xdotool on the run's X server at canvas pixel (x, y), counted from the bottom left.
    bool at(int x, int y, const std::string& then) { return quvtest::xdotoolAt(window, x, y, then); }
    bool click(int x, int y) { return at(x, y, "click 1"); }

    void touch(const std::string& name) { std::ofstream(run->path(name)) << "\n"; }

    static std::string event(int id, int state)
    {
        return "{\"button\": " + std::to_string(state) + ", \"event\": \"button\", \"id\": " + std::to_string(id) +
               "}\n";
    }
    int count(const std::string& line) const
    {
        int n = 0;
        const std::string out = run->out();
        for (std::size_t pos = out.find(line); pos != std::string::npos; pos = out.find(line, pos + 1))
            ++n;
        return n;
    }

    // The canvas pixel (x, y) once it is within the tolerance of the colour,
    // or the last one read within the hang guard.
    RGB pixelBecomes(int x, int y, const RGB& expected, int tolerance = 1)
    {
        RGB last{-1, -1, -1};
        quvtest::waitFor([&] {
            quvtest::WindowImage image = run->capture();
            if (!image)
                return false;
            last = image.at(x, 239 - y);
            return quvtest::nearColour(last, expected, tolerance);
        }, 20.0);
        return last;
    }

    std::unique_ptr<ScriptRun> run;
    unsigned long window = 0;
    std::map<std::string, int> ids;
    int radio[3] = {-1, -1, -1};
};

#define EXPECT_PIXEL(x, y, colour)                                                                             \
    do                                                                                                         \
    {                                                                                                          \
        const RGB seen = pixelBecomes(x, y, colour);                                                           \
        EXPECT_TRUE(quvtest::nearColour(seen, colour, 1))                                                      \
            << "(" << (x) << ", " << (y) << "): " << seen[0] << " " << seen[1] << " " << seen[2];            \
    } while (false)

TEST_F(Buttons, PushToggleCheckboxAndRadioButtonsWorkAndReport)
{
    // Fresh looks: the push button in activeBack inside an activeBorder
    // outline, the first toggle of "g" pressed, the first radio checked.
    EXPECT_PIXEL(60, 216, kActiveBack);
    // The button's width follows its label: its outline is the first lit
    // pixel from the left on a row above the label.
    int left = -1;
    {
        quvtest::WindowImage image = run->capture();
        ASSERT_TRUE(image);
        for (int x = 0; x < 60 && left < 0; ++x)
            if (!quvtest::nearColour(image.at(x, 239 - 216), kBlack, 1))
                left = x;
    }
    ASSERT_GT(left, 0);
    ASSERT_LE(left, 45);
    EXPECT_PIXEL(left, 200, kHighBack);
    EXPECT_PIXEL(left + 2, 216, kActiveBack);
    EXPECT_PIXEL(47, 156, kHighBack);
    EXPECT_PIXEL(147, 156, kActiveBack);
    EXPECT_PIXEL(260, 200, (RGB{255, 255, 255}));
    EXPECT_PIXEL(200, 60, kHighBack);
    EXPECT_PIXEL(300, 60, (RGB{250, 250, 250}));

    // Push button: down while held (highBack, 4 pixels right and down), up on
    // a release elsewhere.
    ASSERT_TRUE(at(60, 200, "mousedown 1"));
    ASSERT_TRUE(run->waitForOutput(event(ids["ok"], 1))) << run->out();
    EXPECT_PIXEL(left + 7, 212, kHighBack);
    EXPECT_PIXEL(left + 2, 216, kBlack);
    ASSERT_TRUE(at(250, 110, "mouseup 1"));
    ASSERT_TRUE(run->waitForOutput(event(ids["ok"], 0))) << run->out();
    EXPECT_PIXEL(left + 2, 216, kActiveBack);

    // Toggle group "g": a click on the second presses it and releases the
    // first without an event; clicking it again, or pressing it and
    // releasing off it, sends nothing.
    ASSERT_TRUE(click(160, 140));
    ASSERT_TRUE(run->waitForOutput(event(ids["b"], 1))) << run->out();
    EXPECT_PIXEL(147, 156, kHighBack);
    EXPECT_PIXEL(47, 156, kActiveBack);
    ASSERT_TRUE(click(160, 140));
    ASSERT_TRUE(at(160, 140, "mousedown 1"));
    ASSERT_TRUE(at(250, 110, "mouseup 1"));

    // Checkbox: a click checks it; a press released outside changes nothing.
    ASSERT_TRUE(click(260, 200));
    ASSERT_TRUE(run->waitForOutput(event(ids["check"], 1))) << run->out();
    EXPECT_PIXEL(260, 200, kHighBack);
    ASSERT_TRUE(at(260, 200, "mousedown 1"));
    ASSERT_TRUE(at(250, 110, "mouseup 1"));

    // Radio group "size": the third takes the check from the first.
    ASSERT_TRUE(click(300, 60));
    ASSERT_TRUE(run->waitForOutput(event(radio[2], 1))) << run->out();
    EXPECT_PIXEL(300, 60, kHighBack);
    EXPECT_PIXEL(200, 60, (RGB{250, 250, 250}));
    ASSERT_TRUE(click(300, 60));

    touch("query");
    ASSERT_TRUE(run->waitForOutput("\"selected\"")) << run->out();
    const std::string members = std::to_string(radio[0]) + ", " + std::to_string(radio[1]) + ", " +
                                std::to_string(radio[2]);
    EXPECT_NE(std::string::npos,
              run->out().find("{\"a\": 0, \"b\": 1, \"buttons\": [" + members +
                              "], \"check\": 1, \"groups\": [\"B\", \"a\", \"b\", \"g\", \"size\"], \"selected\": " +
                              std::to_string(ids["b"]) + "}"))
        << run->out();
    EXPECT_PIXEL(260, 200, kHighBack); // still checked

    // The checkbox by command: pictures change, no event.
    touch("uncheck");
    ASSERT_TRUE(run->waitForOutput("{\"unchecked\": 0}")) << run->out();
    EXPECT_PIXEL(260, 200, (RGB{255, 255, 255}));

    // A new activeBack reaches the widgets; disabled ones show the inactive look.
    touch("theme");
    ASSERT_TRUE(run->waitForOutput("{\"theme\": 1}")) << run->out();
    EXPECT_PIXEL(left + 2, 216, (RGB{255, 0, 0}));
    touch("disable");
    ASSERT_TRUE(run->waitForOutput("{\"disabled\": 1}")) << run->out();
    EXPECT_PIXEL(left + 2, 216, (RGB{230, 230, 230}));
    EXPECT_PIXEL(260, 200, (RGB{225, 225, 225}));

    EXPECT_EQ(1, count(event(ids["b"], 1))) << run->out();
    EXPECT_EQ(0, count("\"id\": " + std::to_string(ids["a"]) + "}")) << run->out();
    EXPECT_EQ(1, count("\"id\": " + std::to_string(ids["check"]) + "}")) << run->out();
    EXPECT_EQ(1, count("\"id\": " + std::to_string(radio[2]) + "}")) << run->out();
    EXPECT_EQ(0, count("\"id\": " + std::to_string(radio[0]) + "}")) << run->out();

    touch("quit");
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

// A picture named by the theme option before the checkbox is made is the one
// its checked state shows (the inactive radio disc's grey, 140, in place of
// the checkbox's blue).
class ButtonsWithCheckPicture : public Buttons
{
protected:
    std::string extraConfig() const override
    {
        return "quv.theme.check.down = images/theme/radio_down_inactive.png\n";
    }
};

TEST_F(ButtonsWithCheckPicture, TheCheckedCheckboxShowsTheOptionsPicture)
{
    EXPECT_PIXEL(260, 200, (RGB{255, 255, 255}));
    ASSERT_TRUE(click(260, 200));
    ASSERT_TRUE(run->waitForOutput(event(ids["check"], 1))) << run->out();
    EXPECT_PIXEL(260, 200, (RGB{140, 140, 140}));
    touch("quit");
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

} // namespace
