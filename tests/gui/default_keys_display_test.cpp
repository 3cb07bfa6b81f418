// tests/gui/keys.py and nav.py through the runner on the program's own X
// server, driven with XTEST keys and xdotool: the built-in keys step the
// overlay and draw mode, float the window and tell other clients, take a
// screenshot and a recording, and quit; the built-in navigator flies view 0
// while the left button is held.

#include "tests/gui/CaptureFiles.h"
#include "tests/gui/WidgetScript.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using quvtest::ScriptRun;
using quvtest::exitedWith;
using quvtest::inOrder;

// The number of lines holding the text.
int linesWith(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The key of the keysym name pressed with the modifier keys held.
bool chord(ScriptRun& run, const std::vector<std::string>& modifiers, const std::string& key)
{
    bool ok = true;
    for (const std::string& modifier : modifiers)
        ok = run.x().pressKey(modifier, true) && ok;
    ok = run.x().typeKey(key) && ok;
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        ok = run.x().pressKey(*it, false) && ok;
    return ok;
}

// The l[0] of the first ClientMessage of the type that reaches the root
// within the hang guard; -1 when none does.
long rootMessage(Display* display, const char* type)
{
    const Atom wanted = XInternAtom(display, type, False);
    long first = -1;
    quvtest::waitFor([&] {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == wanted)
            {
                first = event.xclient.data.l[0];
                return true;
            }
        }
        return false;
    }, 20.0);
    return first;
}

TEST(DefaultKeysScript, KeysStepModesCaptureTellOtherClientsAndQuit)
{
    ScriptRun run("keys.py", ScriptRun::testFile("gui/keys.py"));
    run.config("quv.window.width = 320\nquv.window.height = 240\nquv.clearcolor = 0.2 0.4 0.6\n");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("ready")) << run.out() << run.err();
    std::smatch ready;
    const std::string started = run.out();
    ASSERT_TRUE(std::regex_search(started, ready, std::regex("ready (\\d+)")));
    const long pid = std::stol(ready[1]);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run.x().typeKey("F4"));
    ASSERT_TRUE(run.waitForOutput("framerate 0 ")) << run.out();
    EXPECT_TRUE(inOrder(run.out(), {"framerate 1 ", "framerate 2 ", "framerate 0 "})) << run.out();

    // F3 steps the draw mode away from filled (3).
    ASSERT_TRUE(run.x().typeKey("F3"));
    ASSERT_TRUE(quvtest::waitFor([&] { return linesWith(run.out(), "key ") == 4; }, 20.0)) << run.out();
    EXPECT_TRUE(std::regex_search(run.out(), std::regex("framerate 0 draw [12] .*\\n$"))) << run.out();

    Display* listener = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, listener);
    XSelectInput(listener, DefaultRootWindow(listener), SubstructureNotifyMask);
    XSync(listener, False);
    ASSERT_TRUE(chord(run, {"Alt_L"}, "i"));
    ASSERT_TRUE(run.waitForOutput("float 1 ")) << run.out();
    EXPECT_EQ(pid, rootMessage(listener, "QUVANE5_MESSAGE_ACTIVATE_INTERACTIVE"));
    XCloseDisplay(listener);

    // One screenshot: Ctrl+Shift+F9 takes none.
    const std::regex bitmap("quvane-\\d{8}-\\d{9}\\.bmp");
    ASSERT_TRUE(chord(run, {"Control_L", "Shift_L"}, "F9"));
    ASSERT_TRUE(chord(run, {"Control_L"}, "F9"));
    ASSERT_TRUE(quvtest::waitFor([&] { return !quvtest::filesMatching(run.folder(), bitmap).empty(); }, 20.0));

    // A recording started and stopped.
    ASSERT_TRUE(chord(run, {"Control_L"}, "F12"));
    ASSERT_TRUE(run.waitForOutput("recording 1")) << run.out() << run.err();
    ASSERT_TRUE(chord(run, {"Control_L"}, "F12"));
    ASSERT_TRUE(quvtest::waitFor([&] { return static_cast<bool>(inOrder(run.out(), {"recording 1", "recording 0"})); }, 30.0))
        << run.out() << run.err();

    ASSERT_TRUE(chord(run, {"Shift_L"}, "Escape"));
    const quvtest::ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(0, result)) << result.out << result.err;

    const std::vector<std::string> bitmaps = quvtest::filesMatching(run.folder(), bitmap);
    ASSERT_EQ(1u, bitmaps.size());
    const std::string bytes = quvtest::readFile(run.path(bitmaps[0]));
    EXPECT_EQ(std::make_pair(320, 240), quvtest::bitmapSize(bytes));
    // The clear colour 0.2 0.4 0.6 fills the scene.
    EXPECT_TRUE(quvtest::nearColour(quvtest::bitmapPixel(bytes, 160, 120), {51, 102, 153}, 2));

    const std::vector<std::string> videos = quvtest::filesMatching(run.folder(), std::regex("quvane-\\d{8}-\\d{9}\\.avi"));
    ASSERT_EQ(1u, videos.size());
    const std::string probe = "ffprobe -v error -show_streams " + run.path(videos[0]) + " >/dev/null 2>&1";
    EXPECT_EQ(0, std::system(probe.c_str()));
}

TEST(DefaultNavigatorScript, HoldingTheLeftButtonHighUpFliesForward)
{
    ScriptRun run("nav.py", ScriptRun::testFile("gui/nav.py"));
    run.config("quv.window.width = 320\nquv.window.height = 240\nquv.clearcolor = 0 0 0\n");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("ready")) << run.out() << run.err();
    const unsigned long window = run.waitForWindow();
    ASSERT_NE(0ul, window);

    // Canvas row 180 of 240 is three quarters of the height.
    ASSERT_TRUE(quvtest::xdotoolAt(window, 160, 180, "mousedown 1"));
    ASSERT_TRUE(run.waitForOutput("speed 3.0")) << run.out();
    ASSERT_TRUE(quvtest::xdotoolAt(window, 160, 180, "mouseup 1"));
    ASSERT_TRUE(run.waitForOutput("speed 3.0\nspeed 0.0")) << run.out();

    std::ofstream(run.path("quit")) << "\n";
    const quvtest::ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(0, result)) << result.out << result.err;
}

} // namespace
