// tests/gui/overlay.py through the runner on the program's own X server: the
// statistics overlay's mode steps 1, 2, 0 from the script; its box is read
// back with XGetImage in both modes, at 96 DPI and with Xft.dpi 144 in the
// root's resource database, where every measure is 1.5 times as large; with
// the scene composer installed the full mode adds the composition line.

#include "tests/support/PrivateXvfb.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const RGB kScene{0, 0, 255};   // the clear colour
const RGB kBox{46, 46, 71};    // 0.2 grey at 0.9 over the scene
const RGB kBar{26, 26, 26};    // opaque 0.1 grey

// Sets (or with an empty text removes) the root's resource database.
void setResources(const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    const Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
    if (text.empty())
        XDeleteProperty(display, DefaultRootWindow(display), property);
    else
        XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display, False);
    XCloseDisplay(display);
}

// The box measures of a mode at a DPI scale, in image pixels from the top left.
struct Box
{
    int left, top, right, bottom; // right and bottom exclusive
    int bar;                      // the bar's right edge, exclusive
};

class Overlay : public ::testing::Test
{
protected:
    void start(int dpi, std::vector<std::string> arguments = {})
    {
        ASSERT_TRUE(quvtest::PrivateXvfb::start());
        setResources(dpi == 96 ? std::string() : "Xft.dpi:\t" + std::to_string(dpi) + "\n");
        run = std::make_unique<ScriptRun>("overlay.py", ScriptRun::testFile("gui/overlay.py"));
        run->config("quv.window.width = 640\nquv.window.height = 480\nquv.clearcolor = 0 0 1\n");
        run->arguments(std::move(arguments));
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(run->waitForOutput("{\"ready\": 0}")) << run->out() << run->err();
        ASSERT_NE(0ul, run->waitForWindow());
    }

    void TearDown() override
    {
        if (run && run->running())
            std::ofstream(run->path("quit")) << "\n";
        if (run)
        {
            EXPECT_TRUE(exitedWith(0, run->wait()));
        }
        setResources("");
    }

    // Hands the number to 333/8 and waits for the mode printed back.
    void setMode(int value, int expected)
    {
        const std::string line = "{\"mode\": " + std::to_string(expected) + "}";
        const std::size_t seen = count(line);
        std::ofstream(run->path("mode")) << value << "\n";
        ASSERT_TRUE(quvtest::waitFor([&] { return count(line) > seen; }, 30.0)) << run->out();
    }

    std::size_t count(const std::string& text) const
    {
        const std::string out = run->out();
        std::size_t found = 0;
        for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++found;
        return found;
    }

    // Waits for a window image whose pixel is near the colour.
    quvtest::WindowImage imageWith(int x, int y, const RGB& colour)
    {
        quvtest::WindowImage shot;
        quvtest::waitFor([&] {
            shot = run->capture();
            return shot && quvtest::nearColour(shot.at(x, y), colour, 3);
        }, 30.0);
        return shot;
    }

    // Checks the edges of the box and its bar, one pixel in and one out.
    static void expectBox(const quvtest::WindowImage& shot, const Box& b)
    {
        ASSERT_TRUE(shot);
        const int inside = b.right - 2; // right of any text
        EXPECT_TRUE(quvtest::nearColour(shot.at(inside, b.top), kBox, 3)) << "top row";
        EXPECT_TRUE(quvtest::nearColour(shot.at(inside, b.top - 1), kScene, 3)) << "above";
        EXPECT_TRUE(quvtest::nearColour(shot.at(inside, b.bottom - 1), kBox, 3)) << "bottom row";
        EXPECT_TRUE(quvtest::nearColour(shot.at(inside, b.bottom), kScene, 3)) << "below";
        const int middle = (b.top + b.bottom) / 2;
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.right - 1, middle), kBox, 3)) << "right column";
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.right, middle), kScene, 3)) << "right of it";
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.left, middle), kBar, 3)) << "bar's left column";
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.bar - 1, middle), kBar, 3)) << "bar's right column";
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.bar, b.bottom - 1), kBox, 3)) << "box right of the bar";
        EXPECT_TRUE(quvtest::nearColour(shot.at(b.left - 1, middle), kScene, 3)) << "left of it";
    }

    // The right edge: 300 with timer queries, else 210 (times the scale).
    static int rightEdge(const quvtest::WindowImage& shot, int top, int wide, int narrow)
    {
        return quvtest::nearColour(shot.at(narrow + 1, top), kBox, 3) ? wide : narrow;
    }

    // Pixels of the text right of the bar in rows top..bottom that the test takes for its colour.
    template <typename Colour>
    static int textPixels(const quvtest::WindowImage& shot, const Box& b, int top, int bottom, Colour isColour)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = b.bar; x < b.right; ++x)
                count += isColour(shot.at(x, y));
        return count;
    }

    static int whitePixels(const quvtest::WindowImage& shot, const Box& b)
    {
        int white = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.bar; x < b.right; ++x)
            {
                const RGB& c = shot.at(x, y);
                // Anti-aliased white over the box: bright and grey, not blue.
                white += c[0] >= 150 && c[0] == c[1] && c[2] - c[0] < 30;
            }
        return white;
    }

    std::unique_ptr<ScriptRun> run;
};

TEST_F(Overlay, StepsThroughItsModesAndDrawsTheBoxOfEach)
{
    start(96);
    if (HasFatalFailure())
        return;
    setMode(-1, 1);
    quvtest::WindowImage one = imageWith(100, 5, kBox);
    ASSERT_TRUE(one);
    const int right = rightEdge(one, 5, 300, 210);
    expectBox(one, {5, 5, right, 31, 10});
    EXPECT_GT(whitePixels(one, {5, 5, right, 31, 10}), 20) << "the frame rate's white text";

    // Full statistics for one window: 6 lines of 16 pixels and 10 more.
    setMode(-1, 2);
    quvtest::WindowImage two = imageWith(right - 2, 5 + 10 + 16 * 6 - 1, kBox);
    expectBox(two, {5, 5, right, 5 + 10 + 16 * 6, 10});

    setMode(-1, 0);
    quvtest::WindowImage none = imageWith(100, 10, kScene);
    ASSERT_TRUE(none);
    EXPECT_TRUE(quvtest::nearColour(none.at(7, 10), kScene, 3));

    // Another value is stored and stays when stepped.
    setMode(5, 5);
    setMode(-1, 5);
}

TEST_F(Overlay, At144DpiEveryMeasureIsOneAndAHalfTimesAsLarge)
{
    start(144);
    if (HasFatalFailure())
        return;
    setMode(1, 1);
    quvtest::WindowImage one = imageWith(150, 8, kBox);
    ASSERT_TRUE(one);
    const int right = rightEdge(one, 8, 450, 315);
    expectBox(one, {8, 8, right, 8 + 24 + 15, 16});
    EXPECT_GT(whitePixels(one, {8, 8, right, 47, 16}), 40);

    setMode(2, 2);
    quvtest::WindowImage two = imageWith(right - 2, 8 + 15 + 24 * 6 - 1, kBox);
    expectBox(two, {8, 8, right, 8 + 15 + 24 * 6, 16});
}

// With shader composition on (a scene composer installed), the full mode
// has one line more: the effect composition time, in magenta.
TEST_F(Overlay, WithTheSceneComposerTheFullModeShowsTheEffectCompositionLine)
{
    start(96, {"composer"});
    if (HasFatalFailure())
        return;
    setMode(2, 2);
    const int bottom = 5 + 10 + 16 * 7;
    quvtest::WindowImage shot = imageWith(100, bottom - 1, kBox);
    ASSERT_TRUE(shot);
    const int right = rightEdge(shot, 5, 300, 210);
    const Box box{5, 5, right, bottom, 10};
    expectBox(shot, box);
    // Anti-aliased 1, 0.3, 0.9 over the box: red and blue well above green.
    const auto magenta = [](const RGB& c) { return c[0] >= 120 && c[2] >= 110 && c[1] + 60 < c[0]; };
    const int lineTop = 5 + 5 + 16 * 5;
    EXPECT_GT(textPixels(shot, box, lineTop - 4, lineTop + 20, magenta), 20) << "the composition line";
    EXPECT_EQ(0, textPixels(shot, box, 5, lineTop - 4, magenta)) << "no line above in its colour";
}

} // namespace
