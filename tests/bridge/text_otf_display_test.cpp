// tests/bridge/text_otf.py through quvrun on the X display: text in the
// screen layer shows inside its box and nowhere else, and an empty text
// shows nothing; a triangle built vertex by vertex shows its vertex colours
// and, with a vertex removed, draws nothing without error.

#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using quvtest::RGB;
using quvtest::kClear;
using quvtest::kRed;
using quvtest::ScriptRun;
using quvtest::WindowImage;

const RGB kGreen{0, 255, 0};

RGB centreOf(const WindowImage& image) { return image.at(image.width / 2, image.height / 2); }

std::string describe(const RGB& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// "Hello" at size 100 of the 1280 by 1024 reference screen, its base line
// at the window's centre: a generous box around it, in window pixels.
struct Box
{
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Box textBox(const WindowImage& image)
{
    return {image.width / 2 - 3, image.height / 2 - image.height * 12 / 100, image.width / 2 + image.width * 30 / 100,
            image.height / 2 + image.height * 4 / 100};
}

// Pixels that differ from the clear colour inside and outside the box.
void countChanged(const WindowImage& image, int& inside, int& outside)
{
    const Box box = textBox(image);
    inside = outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!quvtest::nearColour(image.at(x, y), kClear))
                ++(box.holds(x, y) ? inside : outside);
}

void touch(const ScriptRun& run, const std::string& name) { std::ofstream(run.path(name)) << "\n"; }

// Grabs the window until the test holds (at most about five seconds).
template <class Test>
WindowImage captureUntil(ScriptRun& run, Test&& test)
{
    WindowImage image;
    for (int i = 0; i < 100 && run.running(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        image = run.capture();
        if (image && test(image))
            break;
    }
    return image;
}

TEST(TextGeometryScript, TextAndATriangleBuiltVertexByVertexShowInTheScreenLayer)
{
    ScriptRun run("text_otf.py", ScriptRun::testFile("bridge/text_otf.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("text shown\n")) << run.out();

    int inside = 0, outside = 0;
    WindowImage image = captureUntil(run, [&](const WindowImage& shot) {
        countChanged(shot, inside, outside);
        return quvtest::nearColour(shot.at(2, 2), kClear) && inside > 0;
    });
    ASSERT_TRUE(image) << "the window never showed";
    if (const char* dump = std::getenv("QUV_DUMP"))
    {
        std::ofstream out(dump, std::ios::binary);
        out << "P6\n" << image.width << " " << image.height << "\n255\n";
        for (const RGB& p : image.pixels)
            out << char(p[0]) << char(p[1]) << char(p[2]);
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(0, outside);

    touch(run, "next1");
    ASSERT_TRUE(run.waitForOutput("text cleared\n")) << run.out();
    captureUntil(run, [&](const WindowImage& shot) {
        countChanged(shot, inside, outside);
        return inside == 0;
    });
    EXPECT_EQ(0, inside);
    EXPECT_EQ(0, outside);

    touch(run, "next2");
    ASSERT_TRUE(run.waitForOutput("triangle shown\n")) << run.out();
    image = captureUntil(run, [](const WindowImage& shot) { return quvtest::nearColour(centreOf(shot), kRed, 2); });
    ASSERT_TRUE(image);
    EXPECT_TRUE(quvtest::nearColour(centreOf(image), kRed, 2)) << describe(centreOf(image));
    EXPECT_TRUE(quvtest::nearColour(image.at(2, 2), kClear)) << "the triangle stays inside the window";

    touch(run, "next3");
    ASSERT_TRUE(run.waitForOutput("triangle green\n")) << run.out();
    image = captureUntil(run, [](const WindowImage& shot) { return quvtest::nearColour(centreOf(shot), kGreen, 2); });
    ASSERT_TRUE(image);
    EXPECT_TRUE(quvtest::nearColour(centreOf(image), kGreen, 2)) << describe(centreOf(image));

    // Two vertices left of a triangle set: the shortened range draws nothing.
    touch(run, "next4");
    ASSERT_TRUE(run.waitForOutput("vertex removed\n")) << run.out();
    image = captureUntil(run, [](const WindowImage& shot) { return quvtest::nearColour(centreOf(shot), kClear); });
    ASSERT_TRUE(image);
    EXPECT_TRUE(quvtest::nearColour(centreOf(image), kClear)) << describe(centreOf(image));
    EXPECT_TRUE(run.running());

    touch(run, "next5");
    quvtest::ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("remove vertex 1 to 1\n")) << result.out;
    EXPECT_EQ(std::string::npos, result.err.find("ERROR")) << result.err;
}

} // namespace
