// tests/bridge/display_rn.py through the runner stand-in on a private X
// server: the window configured before go(), a render node made and set
// through the render-node commands drawing the world after the window's pass
// into a 64 x 64 corner of the window cleared blue, dropped under auto-cull
// with nothing watched and back once the box is watched (read from the
// script's screenshots), a key held down and the pointer's client position
// as the script reads them.

#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <osg/Image>
#include <osgDB/ReadFile>

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::kClear;
using quvtest::kRed;
using quvtest::pixelOf;
using quvtest::ScriptRun;

const RGB kBlue{0, 0, 255};

TEST(DisplayScript, ConfiguresTheWindowDrawsARenderNodeAndReadsInput)
{
    ScriptRun run("display_rn.py", ScriptRun::testFile("bridge/display_rn.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("state keys\n")) << run.out() << run.err();
    const unsigned long window = run.waitForWindow();
    ASSERT_NE(0u, window);
    // Keys go to the window under the pointer (the server runs no window manager).
    ASSERT_TRUE(run.x().movePointer(window, 10, 10));
    ASSERT_TRUE(run.x().pressKey("a", true));
    ASSERT_TRUE(run.waitForOutput("state pointer\n")) << run.out();
    run.x().pressKey("a", false);
    ASSERT_TRUE(run.x().movePointer(window, 100, 50));
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    const std::string& out = result.out;
    EXPECT_EQ(std::string::npos, out.find("FAILED")) << out;
    EXPECT_TRUE(quvtest::inOrder(out, {"67/5 QuvScene\n", "state keys\n", "68/1 True\n", "state pointer\n",
                                       "70/1 100 189\n", "state done\n"}))
        << out;

    // The render node's viewport is (0, 0, 64, 64) from the bottom left:
    // (32, 32) shows the box at its centre, (4, 4) the pass's blue clear;
    // without the pass both show the window.
    struct Shot
    {
        const char* file;
        RGB centre;
        RGB corner;
    };
    for (const Shot& shot : {Shot{"plain.bmp", kRed, kBlue}, Shot{"culled.bmp", kClear, kClear},
                             Shot{"watched.bmp", kRed, kBlue}})
    {
        SCOPED_TRACE(shot.file);
        osg::ref_ptr<osg::Image> image = osgDB::readImageFile(run.path(shot.file));
        ASSERT_TRUE(image.valid());
        EXPECT_EQ(320, image->s());
        EXPECT_EQ(240, image->t());
        EXPECT_TRUE(quvtest::nearColour(pixelOf(*image, 32, 32), shot.centre));
        EXPECT_TRUE(quvtest::nearColour(pixelOf(*image, 4, 4), shot.corner));
    }
}

} // namespace
