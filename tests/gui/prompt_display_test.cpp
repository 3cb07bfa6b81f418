// tests/gui/prompt.py through the runner with "quv.prompt": the start-up
// options dialog found by its title on the run's X server and worked with
// xdotool (keys) and XTest (typed letters), then the bits and the message the
// script reads back; cancelled, and not shown without the option.

#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using quvtest::ScriptRun;
using quvtest::exitedWith;

const char* const kTitle = "Quvane options";

class Prompt : public ::testing::Test
{
protected:
    // Starts the run and waits for the dialog; false when it never came.
    bool startWithDialog()
    {
        run = std::make_unique<ScriptRun>("prompt.py", ScriptRun::testFile("gui/prompt.py"));
        run->config("quv.prompt = 1\nquv.window.width = 320\nquv.window.height = 240\n");
        if (!run->start())
            return false;
        quvtest::waitFor([&] { return (dialog = run->x().findWindow(kTitle)) != 0 && run->x().isMapped(dialog); },
                         30.0);
        return dialog != 0;
    }

    // xdotool on the run's X server (the test's DISPLAY is the run's).
    static bool xdotool(const std::string& arguments)
    {
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }

    std::unique_ptr<ScriptRun> run;
    unsigned long dialog = 0;
};

TEST_F(Prompt, OkReturnsTheTickedBoxesAndTheTypedMessage)
{
    ASSERT_TRUE(startWithDialog()) << run->out() << run->err();
    // The dialog has the focus: Alt+F ticks Fullscreen, Alt+M moves to the message.
    ASSERT_TRUE(xdotool("key alt+f"));
    ASSERT_TRUE(xdotool("key alt+m"));
    for (const char* key : {"g", "r", "udiaeresis", "ssharp", "e"})
        ASSERT_TRUE(run->x().typeKey(key)) << key;
    ASSERT_TRUE(xdotool("key Return"));
    ASSERT_TRUE(run->waitForOutput("\"message\"")) << run->out() << run->err();
    EXPECT_NE(std::string::npos,
              run->out().find("{\"fullscreen\": 32, \"stereo\": 0, \"tracker\": 128, \"hmd\": 0, \"message\": \"grüße\"}"))
        << run->out();
    EXPECT_TRUE(exitedWith(0, run->wait()));
    EXPECT_EQ(0ul, run->x().findWindow(kTitle));
}

TEST_F(Prompt, EscapeKeepsEveryBitAndLeavesNoMessage)
{
    ASSERT_TRUE(startWithDialog()) << run->out() << run->err();
    // Typed letters go nowhere while the boxes have the focus; "s" ticks Stereo.
    ASSERT_TRUE(xdotool("key s"));
    ASSERT_TRUE(xdotool("key Escape"));
    ASSERT_TRUE(run->waitForOutput("\"message\"")) << run->out() << run->err();
    EXPECT_NE(std::string::npos,
              run->out().find("{\"fullscreen\": 0, \"stereo\": 0, \"tracker\": 128, \"hmd\": 0, \"message\": \"\"}"))
        << run->out();
    EXPECT_TRUE(exitedWith(0, run->wait()));
}

TEST(PromptOff, WithoutTheOptionNoDialogIsShown)
{
    ScriptRun run("prompt.py", ScriptRun::testFile("gui/prompt.py"));
    run.config("quv.window.width = 320\nquv.window.height = 240\n");
    ASSERT_TRUE(run.start());
    // Nothing is pressed: the script would wait in the dialog forever.
    ASSERT_TRUE(run.waitForOutput("\"message\"")) << run.out() << run.err();
    EXPECT_NE(std::string::npos,
              run.out().find("{\"fullscreen\": 0, \"stereo\": 0, \"tracker\": 128, \"hmd\": 0, \"message\": \"\"}"))
        << run.out();
    EXPECT_TRUE(exitedWith(0, run.wait()));
}

} // namespace
