// Script runs of the head-mounted display extension over the simulated
// runtime, which $QUV_OPENVR_RUNTIME names.

#include "tests/support/ScriptRun.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::ScriptRun;
using quvtest::WindowImage;

ScriptRun& withExtension(ScriptRun& run, const char* runtime = QUV_VRSIM_LIBRARY)
{
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.env("QUV_OPENVR_RUNTIME", runtime);
    run.config("quv.clearcolor = 0.2 0.3 0.4\n");
    return run;
}

// Waits for the stage, reads the window until the check accepts it (hang
// guard 30 s), then lets the script go on; whether the check accepted it.
bool stageShows(ScriptRun& run, int number, const std::function<bool(const WindowImage&)>& check)
{
    bool shown = run.waitForOutput("stage " + std::to_string(number) + "\n");
    bool accepted = false;
    for (int i = 0; i < 600 && shown && run.running() && !accepted; ++i)
    {
        const WindowImage image = run.capture();
        accepted = image && check(image);
        if (!accepted)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ofstream(run.path("ack" + std::to_string(number))) << "ok";
    return accepted;
}

bool writeFlatImage(const std::string& path, unsigned char r, unsigned char g, unsigned char b)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(64, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 64 * 64; ++i)
    {
        unsigned char* pixel = image->data() + 4 * i;
        pixel[0] = r, pixel[1] = g, pixel[2] = b, pixel[3] = 255;
    }
    return osgDB::writeImageFile(*image, path);
}

TEST(VrScripts, SensorsFollowTheSimulatedDevices)
{
    ScriptRun run("vr_sensors.py", ScriptRun::testFile("extensions/openvr/vr_sensors.py"));
    withExtension(run);
    ASSERT_TRUE(run.start());
    // The simulator's box model is textured in (32, 192, 64).
    EXPECT_TRUE(stageShows(run, 0, [](const WindowImage& image) {
        return quvtest::nearColour(image.at(image.width / 2, image.height / 2), RGB{32, 192, 64}, 6);
    })) << "the controller's model ahead of the view";
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.out << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"parvex.dll               \tParvex Extension\n", "counts 1 2 1\n",
                                              "view at the pose [0.5, 1.5, -2.0]\n",
                                              "buttons [('down', 2, True), ('up', 2, True)]\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

TEST(VrScripts, MissingRuntimeLeavesTheExtensionEmpty)
{
    ScriptRun run("vr_sensors.py", ScriptRun::testFile("extensions/openvr/vr_sensors.py"));
    withExtension(run, "/nonexistent/libquv_vrsim.so").arguments({"missing"});
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.out << result.err;
    EXPECT_NE(std::string::npos,
              result.err.find("** ERROR: Failed to init Parvex runtime: runtime library not found: "
                              "/nonexistent/libquv_vrsim.so\n"))
        << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"counts 0 0 0\n"})) << result.out;
}

TEST(VrScripts, EyeTexturesReachTheCompositorEveryFrame)
{
    ScriptRun run("eyes.py", ScriptRun::testFile("extensions/openvr/eyes.py"));
    withExtension(run).arguments({"red.png", "blue.png"});
    ASSERT_TRUE(writeFlatImage(run.path("red.png"), 255, 0, 0));
    ASSERT_TRUE(writeFlatImage(run.path("blue.png"), 0, 0, 255));
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(stageShows(run, 0, [](const WindowImage& image) {
        const int w = image.width, h = image.height;
        const RGB& left = image.at(w / 2 - w / 8, h / 2);
        const RGB& right = image.at(w / 2 + w / 8, h / 2);
        return left[0] > 200 && left[2] < 60 && right[2] > 200 && right[0] < 60;
    })) << "the red quad left, the blue one right";
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.out << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"submissions per frame [(1, 1), (1, 1), (1, 1), (1, 1), (1, 1)]\n",
                                              "left eye (16384, 64, 64, [(255, 0, 0, 255)])\n",
                                              "right eye (16384, 64, 64, [(0, 0, 255, 255)])\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

TEST(VrScripts, TheHiddenAreaMeshCoversEachEyeAndTakesNoPickNorIntersection)
{
    ScriptRun run("vr_hidden_mesh.py", ScriptRun::testFile("extensions/openvr/vr_hidden_mesh.py"));
    withExtension(run).config("quv.clearcolor = 0.2 0.3 0.4\nquv.window.width = 128\nquv.window.height = 64\n");
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(stageShows(run, 0, [](const WindowImage& image) {
        const RGB clear{51, 77, 102};
        return !quvtest::nearColour(image.at(image.width / 4, image.height / 2), clear, 6) &&
               !quvtest::nearColour(image.at(3 * image.width / 4, image.height / 2), clear, 6);
    })) << "the mesh over both eyes";
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.out << result.err;
    EXPECT_TRUE(quvtest::inOrder(result.out, {"picks [-1, -1]\n", "intersections 0\n", "mask "}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
