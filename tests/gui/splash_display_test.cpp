// tests/gui/splash.py through the runner on the program's own X server, read
// back with XGetImage: the default splash's logo, animated dots and two status
// lines while the script holds off the render loop, then the scene; and an
// image splash named by "quv.splashscreen".

#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::exitedWith;

// A 640 x 480 window on one monitor: one panel whose middle is (320, 240).
constexpr int kWidth = 640, kHeight = 480;
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;
constexpr int kLogoX = kCentreX - 75, kLogoY = kCentreY - 116;
constexpr int kDotsLeft = kCentreX - 225, kDotsTop = kCentreY + 89;
// Two status lines: the first 30 pixels high from 2 * 30 + 15 above the bottom.
constexpr int kFirstLineTop = kHeight - 2 * 30 - 15;

const RGB kBackground{245, 245, 245};
const RGB kDotLight{189, 212, 231};
const RGB kDotDark{61, 145, 202};

const char* const kConfig = "quv.window.x = 0\nquv.window.y = 0\nquv.window.width = 640\n"
                            "quv.window.height = 480\nquv.clearcolor = 0 0 1\n";

bool between(const RGB& colour, const RGB& a, const RGB& b)
{
    for (int c = 0; c < 3; ++c)
        if (colour[c] < std::min(a[c], b[c]) || colour[c] > std::max(a[c], b[c]))
            return false;
    return true;
}

std::string describe(const RGB& colour)
{
    return std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " + std::to_string(colour[2]);
}

// The first capture for which the check holds, or the last one within the hang guard.
template <typename Check>
quvtest::WindowImage captureWhen(ScriptRun& run, Check check)
{
    quvtest::WindowImage last;
    quvtest::waitFor([&] {
        last = run.capture();
        return last && last.width == kWidth && check(last);
    }, 20.0);
    return last;
}

// The dot pixels of the strip (x, colour), everything not of the background.
std::set<std::pair<int, RGB>> dotPixels(const quvtest::WindowImage& image)
{
    std::set<std::pair<int, RGB>> dots;
    for (int y = kDotsTop; y < kDotsTop + 5; ++y)
        for (int x = kDotsLeft; x < kDotsLeft + 455; ++x)
            if (!quvtest::nearColour(image.at(x, y), kBackground, 0))
                dots.insert({x, image.at(x, y)});
    return dots;
}

// The leftmost column of the band that holds a text pixel; -1 when none.
int firstInkColumn(const quvtest::WindowImage& image, int top)
{
    for (int x = 0; x < kWidth / 2; ++x)
        for (int y = top; y < top + 30; ++y)
        {
            const RGB& p = image.at(x, y);
            if (p[0] < 200 && p[1] < 200 && p[2] < 200)
                return x;
        }
    return -1;
}

// The darkest pixel of the band.
RGB darkestIn(const quvtest::WindowImage& image, int top)
{
    RGB darkest{255, 255, 255};
    for (int y = top; y < top + 30; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (image.at(x, y)[0] + image.at(x, y)[1] + image.at(x, y)[2] < darkest[0] + darkest[1] + darkest[2])
                darkest = image.at(x, y);
    return darkest;
}

void touch(ScriptRun& run, const std::string& name) { std::ofstream(run.path(name)) << "\n"; }

TEST(Splash, DefaultSplashShowsLogoDotsAndLinesUntilTheLoopBegins)
{
    ScriptRun run("splash.py", ScriptRun::testFile("gui/splash.py"));
    run.config(kConfig);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("splash")) << run.out() << run.err();
    ASSERT_NE(0ul, run.waitForWindow());

    // The logo: its background corner, the ring, the middle and the bar.
    const std::pair<std::pair<int, int>, RGB> logo[] = {
        {{0, 0}, kBackground}, {{75, 22}, {61, 145, 202}}, {{75, 72}, {40, 90, 140}}, {{75, 145}, {120, 120, 120}}};
    const quvtest::WindowImage first = captureWhen(run, [&](const quvtest::WindowImage& image) {
        for (const auto& point : logo)
            if (!quvtest::nearColour(image.at(kLogoX + point.first.first, kLogoY + point.first.second), point.second, 0))
                return false;
        // Both lines: a single line would sit where the second one goes.
        return firstInkColumn(image, kFirstLineTop) >= 0 && firstInkColumn(image, kFirstLineTop + 30) >= 0;
    });
    ASSERT_TRUE(first);
    for (const auto& point : logo)
        EXPECT_EQ(describe(point.second),
                  describe(first.at(kLogoX + point.first.first, kLogoY + point.first.second)))
            << "logo pixel " << point.first.first << ", " << point.first.second;

    // Dots between the two blues, moving between two samples 100 ms apart.
    const auto dotsBefore = dotPixels(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto dotsAfter = dotPixels(captureWhen(run, [](const quvtest::WindowImage&) { return true; }));
    for (const auto* dots : {&dotsBefore, &dotsAfter})
    {
        EXPECT_FALSE(dots->empty());
        for (const auto& dot : *dots)
            EXPECT_TRUE(between(dot.second, kDotLight, kDotDark)) << "dot at x " << dot.first << ": " << describe(dot.second);
    }
    EXPECT_NE(dotsBefore, dotsAfter);

    // Two grey lines, the second 15 pixels further right ("a", "b": their ink
    // starts within a pixel of their origins).
    const int firstInk = firstInkColumn(first, kFirstLineTop);
    const int secondInk = firstInkColumn(first, kFirstLineTop + 30);
    ASSERT_GE(firstInk, 15);
    EXPECT_LE(firstInk, 18);
    EXPECT_NEAR(15, secondInk - firstInk, 2);
    for (int top : {kFirstLineTop, kFirstLineTop + 30})
    {
        const RGB darkest = darkestIn(first, top);
        EXPECT_TRUE(quvtest::nearColour(darkest, {120, 120, 120}, 10)) << describe(darkest);
    }
    // Nothing below the dots but the lines: no third line.
    EXPECT_EQ(-1, firstInkColumn(first, kFirstLineTop - 30));

    // The render loop replaces the splash with the scene.
    touch(run, "go");
    ASSERT_TRUE(run.waitForOutput("frames")) << run.out() << run.err();
    const quvtest::WindowImage scene = captureWhen(run, [](const quvtest::WindowImage& image) {
        return quvtest::nearColour(image.at(kLogoX + 75, kLogoY + 72), {0, 0, 255}, 1) &&
               quvtest::nearColour(image.at(kDotsLeft + 200, kDotsTop + 2), {0, 0, 255}, 1);
    });
    EXPECT_TRUE(quvtest::nearColour(scene.at(kLogoX + 75, kLogoY + 72), {0, 0, 255}, 1));
    EXPECT_TRUE(quvtest::nearColour(scene.at(kDotsLeft + 200, kDotsTop + 2), {0, 0, 255}, 1));
    touch(run, "quit");
    EXPECT_TRUE(exitedWith(0, run.wait()));
}

TEST(Splash, ImageNamedByTheOptionFillsTheWindowWithoutDots)
{
    ScriptRun run("splash.py", ScriptRun::testFile("gui/splash.py"));
    osg::ref_ptr<osg::Image> red = new osg::Image;
    red->allocateImage(16, 16, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 16 * 16; ++i)
    {
        red->data()[3 * i] = 255;
        red->data()[3 * i + 1] = red->data()[3 * i + 2] = 0;
    }
    const std::string png = run.path("red.png");
    ASSERT_TRUE(osgDB::writeImageFile(*red, png));
    run.config(std::string(kConfig) + "quv.splashscreen = red.png\n");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("splash")) << run.out() << run.err();
    ASSERT_NE(0ul, run.waitForWindow());
    const quvtest::WindowImage image = captureWhen(run, [](const quvtest::WindowImage& shown) {
        return quvtest::nearColour(shown.at(kCentreX, kCentreY), {255, 0, 0}, 1);
    });
    ASSERT_TRUE(image);
    for (const auto& point : {std::make_pair(1, 1), std::make_pair(kCentreX, kCentreY), std::make_pair(kWidth - 2, kHeight - 2)})
        EXPECT_TRUE(quvtest::nearColour(image.at(point.first, point.second), {255, 0, 0}, 1))
            << point.first << ", " << point.second << ": " << describe(image.at(point.first, point.second));
    // Still red a few refresh periods later: no painter draws dots or lines over it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const quvtest::WindowImage later = run.capture();
    ASSERT_TRUE(later);
    for (int x = kDotsLeft; x < kDotsLeft + 450; x += 5)
        EXPECT_TRUE(quvtest::nearColour(later.at(x, kDotsTop + 2), {255, 0, 0}, 1)) << "x " << x;
    touch(run, "go");
    ASSERT_TRUE(run.waitForOutput("frames")) << run.out() << run.err();
    touch(run, "quit");
    EXPECT_TRUE(exitedWith(0, run.wait()));
}

} // namespace
