// tests/bridge/node_state.py through the runner stand-in on an X server of
// the test's own: colour, alpha, visibility and node-mask commands on the
// named quads of one model, read back from the X server stage by stage.

#include "tests/support/ArrayOf.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::text;
using quvtest::ScriptRun;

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

// Reads the left and right centres and the background of the script's
// window; false while the window does not show.
bool readWindow(ScriptRun& run, RGB& left, RGB& right, RGB& background)
{
    const quvtest::WindowImage image = run.capture();
    if (!image)
        return false;
    // The quads sit at x = -1 and +1, 5 units ahead: a fifth of the width
    // beside the centre is well inside each.
    const int w = image.width, h = image.height;
    left = image.at(w / 2 - w / 5, h / 2);
    right = image.at(w / 2 + w / 5, h / 2);
    background = image.at(2, 2);
    return true;
}

TEST(NodeStateScript, ColourAlphaVisibilityAndMasksShowInTheWindow)
{
    osg::ref_ptr<osg::Group> model = new osg::Group;
    // The view's head light is light 0; the model switches it on for itself.
    model->getOrCreateStateSet()->setMode(GL_LIGHT0, osg::StateAttribute::ON);
    model->addChild(litQuad("left", -1.0f));
    model->addChild(litQuad("right", 1.0f));
    // The acknowledgements go into the run's folder, its working folder.
    ScriptRun run("node_state.py", ScriptRun::testFile("bridge/node_state.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({"quads.osgt", "."});
    ASSERT_TRUE(osgDB::writeNodeFile(*model, run.path("quads.osgt")));
    ASSERT_TRUE(run.start());

    RGB left{-1, -1, -1}, right{-1, -1, -1}, background{-1, -1, -1}, white, red;
    // Waits for the script to reach the stage, then until the window shows
    // what the check accepts (hang guard 30 s), then lets the script go on.
    const auto stage = [&](int number, const std::function<bool()>& check) {
        bool shown = run.waitForOutput("stage " + std::to_string(number) + "\n");
        for (int i = 0; i < 600 && shown && run.running(); ++i)
        {
            if (readWindow(run, left, right, background) && check())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        shown = shown && check();
        std::ofstream(run.path("ack" + std::to_string(number))) << "ok";
        return shown;
    };

    EXPECT_TRUE(stage(0, [&] {
        return !quvtest::nearColour(left, background, 30) && quvtest::nearColour(left, right, 2);
    }))
        << "both quads lit alike: " << text(left) << " " << text(right) << " on " << text(background);
    white = right;
    EXPECT_TRUE(stage(1, [&] { return left[0] >= 200 && left[1] <= 60 && left[2] <= 60; }))
        << "left red: " << text(left);
    EXPECT_TRUE(quvtest::nearColour(right, white, 2)) << "right unchanged: " << text(right) << " was " << text(white);
    red = left;
    const RGB mean{(red[0] + background[0]) / 2, (red[1] + background[1]) / 2, (red[2] + background[2]) / 2};
    EXPECT_TRUE(stage(2, [&] { return quvtest::nearColour(left, mean, 20); }))
        << "left half red: " << text(left) << ", mean " << text(mean);
    EXPECT_TRUE(stage(3, [&] { return quvtest::nearColour(right, background, 2); })) << "right hidden: " << text(right);
    EXPECT_TRUE(stage(4, [&] { return quvtest::nearColour(right, white, 2); })) << "right back: " << text(right);
    EXPECT_TRUE(stage(5, [&] { return quvtest::nearColour(left, background, 2); })) << "left masked: " << text(left);
    EXPECT_TRUE(stage(6, [&] { return quvtest::nearColour(left, mean, 20); })) << "left back: " << text(left);

    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
