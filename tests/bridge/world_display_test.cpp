// tests/bridge/world.py through the runner stand-in on the X display: the
// box it places in front of view 0 is read back from the X server while
// frames are drawn, and the run ends cleanly when its thread quits.

#include "tests/bridge/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include "tests/bridge/XWindowSearch.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using quvtest::ChildProcess;
using quvtest::ChildResult;

struct Rgb
{
    int r = -1, g = -1, b = -1;
    bool near(int R, int G, int B) const { return std::abs(r - R) <= 3 && std::abs(g - G) <= 3 && std::abs(b - B) <= 3; }
};

using quvtest::findWindow;

// The centre and the corner pixel of the window as the X server shows it.
bool grab(Display* display, Window window, Rgb& centre, Rgb& corner)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    auto read = [image](int x, int y) {
        unsigned long pixel = XGetPixel(image, x, y);
        return Rgb{int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
    };
    centre = read(attributes.width / 2, attributes.height / 2);
    corner = read(2, 2);
    XDestroyImage(image);
    return true;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

TEST(WorldScript, DrawsTheBoxAndEndsFromAScriptThread)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display) << "no X display";
    XSetErrorHandler(&ignoreErrors); // the window may go away between two requests
    quvtest::TempDir output;
    // The script's folder is the engine's working folder: its quvcore.cfg
    // gives the windows their clear colour.
    quvtest::TempDir folder;
    std::ifstream script(std::string(QUV_BRIDGE_TEST_DIR) + "/world.py");
    std::ostringstream text;
    text << script.rdbuf();
    folder.write("world.py", text.str());
    folder.write("quvcore.cfg", "quv.clearcolor = 0.2 0.3 0.4\n");
    ChildProcess child(std::string(QUV_BUILD_DIR) + "/bin/quvrun",
                       {folder.file("world.py"), std::string(QUV_BUILD_DIR) + "/samples/box.osgt"});
    child.setEnv("LSAN_OPTIONS", std::string("suppressions=") + QUV_LSAN_SUPPRESSIONS);
    child.setEnv("TSAN_OPTIONS", std::string("suppressions=") + QUV_TSAN_SUPPRESSIONS);
    ASSERT_TRUE(child.start(output.path()));
    Rgb centre, corner;
    bool seen = false;
    // Frames are drawn for about three seconds; grab until the box shows.
    for (int i = 0; i < 200 && child.running(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Window window = findWindow(display, DefaultRootWindow(display), "world");
        if (window && grab(display, window, centre, corner))
        {
            seen = true;
            if (centre.near(255, 0, 0) && corner.near(51, 77, 102))
                break;
        }
    }
    XCloseDisplay(display);
    ChildResult result = child.wait(30.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(seen) << "the window never showed";
    EXPECT_TRUE(centre.near(255, 0, 0)) << "centre " << centre.r << " " << centre.g << " " << centre.b;
    EXPECT_TRUE(corner.near(51, 77, 102)) << "corner " << corner.r << " " << corner.g << " " << corner.b;
    const std::string stars(78, '*');
    EXPECT_EQ(0u, result.out.find(stars + "\n** Loading world.py\n" + stars + "\n")) << result.out;
    for (const char* line : {"go True\n", "go again True\n", "missing -1\n", "** Load Time: ", "quit from a script thread\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << "\n" << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
