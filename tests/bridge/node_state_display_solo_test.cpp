// tests/bridge/node_state.py through the runner stand-in on an X server of
// the program's own: colour, alpha, visibility and node-mask commands on the
// named quads of one model, read back from the X server stage by stage.

#include "tests/bridge/ChildProcess.h"
#include "tests/render/PrivateXvfb.h"
#include "tests/support/ArrayOf.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include "tests/bridge/XWindowSearch.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

using quvtest::ChildProcess;
using quvtest::ChildResult;
using Rgb = std::array<int, 3>;

// A white, lit quad of half-size 0.8 named so, centred at x, at eye height
// 5 units in front of view 0's eye.
osg::Geode* litQuad(const std::string& name, float x)
{
    const float h = 0.8f, y = 1.82f, z = -5.0f;
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(
        quvtest::arrayOf<osg::Vec3Array>({{x - h, y - h, z}, {x + h, y - h, z}, {x + h, y + h, z}, {x - h, y + h, z}}));
    geometry->setNormalArray(quvtest::filledArray<osg::Vec3Array>(4, osg::Vec3(0, 0, 1)), osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(geometry);
    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
    geode->getOrCreateStateSet()->setAttribute(material);
    return geode;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The script's window on the X server, read at the quads' centres and a corner.
class WindowReader
{
public:
    WindowReader() : _display(XOpenDisplay(nullptr)) { XSetErrorHandler(&ignoreErrors); }
    ~WindowReader()
    {
        if (_display)
            XCloseDisplay(_display);
    }
    bool connected() const { return _display != nullptr; }

    // Reads left centre, right centre and background; false while the window does not show.
    bool read(Rgb& left, Rgb& right, Rgb& background)
    {
        Window window = quvtest::findWindow(_display, DefaultRootWindow(_display), "node_state");
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(_display, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        XImage* image = XGetImage(_display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return false;
        const auto at = [image](int x, int y) {
            const unsigned long pixel = XGetPixel(image, x, y);
            return Rgb{int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
        };
        // The quads sit at x = -1 and +1, 5 units ahead: a fifth of the width
        // beside the centre is well inside each.
        const int w = attributes.width, h = attributes.height;
        left = at(w / 2 - w / 5, h / 2);
        right = at(w / 2 + w / 5, h / 2);
        background = at(2, 2);
        XDestroyImage(image);
        return true;
    }

private:
    Display* _display;
};

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string text(const Rgb& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

TEST(NodeStateScript, ColourAlphaVisibilityAndMasksShowInTheWindow)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    WindowReader reader;
    ASSERT_TRUE(reader.connected());
    quvtest::TempDir folder;
    quvtest::TempDir output;
    osg::ref_ptr<osg::Group> model = new osg::Group;
    // The view's head light is light 0; the model switches it on for itself.
    model->getOrCreateStateSet()->setMode(GL_LIGHT0, osg::StateAttribute::ON);
    model->addChild(litQuad("left", -1.0f));
    model->addChild(litQuad("right", 1.0f));
    ASSERT_TRUE(osgDB::writeNodeFile(*model, folder.file("quads.osgt")));
    folder.write("node_state.py", readFile(std::string(QUV_BRIDGE_TEST_DIR) + "/node_state.py"));
    folder.write("quvcore.cfg", "quv.clearcolor = 0.2 0.3 0.4\n");
    ChildProcess child(std::string(QUV_BUILD_DIR) + "/bin/quvrun",
                       {folder.file("node_state.py"), folder.file("quads.osgt"), output.path()});
    child.setWorkingDirectory(folder.path());
    child.setEnv("LSAN_OPTIONS", std::string("suppressions=") + QUV_LSAN_SUPPRESSIONS);
    child.setEnv("TSAN_OPTIONS", std::string("suppressions=") + QUV_TSAN_SUPPRESSIONS);
    ASSERT_TRUE(child.start(output.path()));

    Rgb left, right, background, white, red;
    // Waits for the script to reach the stage, then until the window shows
    // what the check accepts (hang guard 30 s), then lets the script go on.
    const auto stage = [&](int number, const std::function<bool()>& check) {
        const std::string marker = "stage " + std::to_string(number) + "\n";
        bool shown = false;
        for (int i = 0; i < 600 && child.running() && !shown; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shown = readFile(output.file("child.out")).find(marker) != std::string::npos &&
                    reader.read(left, right, background) && check();
        }
        std::ofstream(output.file("ack" + std::to_string(number))) << "ok";
        return shown;
    };

    EXPECT_TRUE(stage(0, [&] { return !near(left, background, 30) && near(left, right, 2); }))
        << "both quads lit alike: " << text(left) << " " << text(right) << " on " << text(background);
    white = right;
    EXPECT_TRUE(stage(1, [&] { return left[0] >= 200 && left[1] <= 60 && left[2] <= 60; }))
        << "left red: " << text(left);
    EXPECT_TRUE(near(right, white, 2)) << "right unchanged: " << text(right) << " was " << text(white);
    red = left;
    const Rgb mean{(red[0] + background[0]) / 2, (red[1] + background[1]) / 2, (red[2] + background[2]) / 2};
    EXPECT_TRUE(stage(2, [&] { return near(left, mean, 20); }))
        << "left half red: " << text(left) << ", mean " << text(mean);
    EXPECT_TRUE(stage(3, [&] { return near(right, background, 2); })) << "right hidden: " << text(right);
    EXPECT_TRUE(stage(4, [&] { return near(right, white, 2); })) << "right back: " << text(right);
    EXPECT_TRUE(stage(5, [&] { return near(left, background, 2); })) << "left masked: " << text(left);
    EXPECT_TRUE(stage(6, [&] { return near(left, mean, 20); })) << "left back: " << text(left);

    ChildResult result = child.wait(60.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
