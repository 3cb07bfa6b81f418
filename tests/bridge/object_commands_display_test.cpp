// Scripts through quvrun on the test program's X server: render-state and
// light commands read back from the window, event ids and marks, links and
// linkables driven from the script, and commands to the test plug-ins.

#include "tests/bridge/ScriptInstallation.h"
#include "tests/support/ArrayOf.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::text;
using quvtest::ScriptRun;
using quvtest::WindowImage;

// A grey lit quad of half-size 1.5 named "quad", centred at eye height 5
// units in front of view 0's eye; grey, so that a second light brightens it.
osg::Node* greyQuadModel()
{
    const float h = 1.5f, y = 1.82f, z = -5.0f;
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(
        quvtest::arrayOf<osg::Vec3Array>({{-h, y - h, z}, {h, y - h, z}, {h, y + h, z}, {-h, y + h, z}}));
    geometry->setNormalArray(quvtest::filledArray<osg::Vec3Array>(4, osg::Vec3(0, 0, 1)), osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    auto* geode = new osg::Geode;
    geode->setName("quad");
    geode->addDrawable(geometry);
    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0.3f, 0.3f, 0.3f, 1));
    material->setAmbient(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    geode->getOrCreateStateSet()->setAttribute(material);
    auto* root = new osg::Group;
    // The view's head light is light 0 and the script's light 1: a light
    // source switches its light on only below itself, so the model does.
    root->getOrCreateStateSet()->setMode(GL_LIGHT0, osg::StateAttribute::ON);
    root->getOrCreateStateSet()->setMode(GL_LIGHT1, osg::StateAttribute::ON);
    root->addChild(geode);
    return root;
}

int brightness(const RGB& c) { return c[0] + c[1] + c[2]; }

// The pixels a stage looks at: the quad's centre, a tenth of the width to
// either side of it (inside the quad) and the background.
struct Reading
{
    RGB centre{-1, -1, -1}, left{-1, -1, -1}, right{-1, -1, -1}, background{-1, -1, -1};
};

bool readWindow(ScriptRun& run, Reading& reading)
{
    const WindowImage image = run.capture();
    if (!image)
        return false;
    const int w = image.width, h = image.height;
    reading.centre = image.at(w / 2, h / 2);
    reading.left = image.at(w / 2 - w / 10, h / 2);
    reading.right = image.at(w / 2 + w / 10, h / 2);
    reading.background = image.at(2, 2);
    return true;
}

// Waits for the script to reach the stage, then until the window shows what
// the check accepts (hang guard 30 s), then lets the script go on; whether
// the window showed it.
bool stageShows(ScriptRun& run, int number, Reading& now, const std::function<bool()>& check)
{
    bool shown = run.waitForOutput("stage " + std::to_string(number) + "\n");
    for (int i = 0; i < 600 && shown && run.running(); ++i)
    {
        if (readWindow(run, now) && check())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    shown = shown && check();
    std::ofstream(run.path("ack" + std::to_string(number))) << "ok";
    return shown;
}

TEST(ObjectCommandsScript, RenderStateAndLightsShowInTheWindow)
{
    ScriptRun run("render_state.py", ScriptRun::testFile("bridge/render_state.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({"quad.osgt"});
    osg::ref_ptr<osg::Node> model = greyQuadModel();
    ASSERT_TRUE(osgDB::writeNodeFile(*model, run.path("quad.osgt")));
    ASSERT_TRUE(run.start());

    Reading now;
    const auto stage = [&](int number, const std::function<bool()>& check) {
        return stageShows(run, number, now, check);
    };

    EXPECT_TRUE(stage(0, [&] { return !quvtest::nearColour(now.centre, now.background, 20); }))
        << "the quad shows: " << text(now.centre) << " on " << text(now.background);
    const RGB headLit = now.centre;
    EXPECT_TRUE(stage(1, [&] { return brightness(now.centre) > brightness(headLit) + 30; }))
        << "a second light brightens the quad: " << text(now.centre) << ", was " << text(headLit);
    const RGB bothLit = now.centre;
    EXPECT_TRUE(stage(2, [&] { return quvtest::nearColour(now.centre, headLit, 6); }))
        << "at intensity 0 it adds nothing: " << text(now.centre) << ", head light alone " << text(headLit);
    // A switched-off light is detached from its source: a new intensity
    // shows only once it is switched on again.
    EXPECT_TRUE(stage(3, [&] { return quvtest::nearColour(now.centre, headLit, 6); }))
        << "switched off: " << text(now.centre) << ", head light alone " << text(headLit);
    EXPECT_TRUE(stage(4, [&] { return quvtest::nearColour(now.centre, bothLit, 6); }))
        << "switched on: " << text(now.centre) << ", was " << text(bothLit);
    EXPECT_TRUE(stage(5, [&] {
        return quvtest::nearColour(now.centre, now.background, 8) && quvtest::nearColour(now.left, now.background, 8);
    })) << "as lines, the inside shows the clear colour: "
        << text(now.centre) << " " << text(now.left);
    EXPECT_TRUE(stage(6, [&] {
        return quvtest::nearColour(now.left, now.background, 8) && quvtest::nearColour(now.right, bothLit, 6);
    })) << "the clip plane cuts the left half: "
        << text(now.left) << " | " << text(now.right);

    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

TEST(ObjectCommandsScript, EventIdsNamesAndTheMarksOfTheDeliveredEvent)
{
    ScriptRun run("events.py", ScriptRun::testFile("bridge/events.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"new id ", "no name None\n", "outside a delivery -1\n",
                                              "delivered ids [7, 7, 7, 7, 7]\n", "one handler per tick [0, 5]\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

TEST(ObjectCommandsScript, LinksDriveOneBoxFromAnother)
{
    ScriptRun run("links.py", ScriptRun::testFile("bridge/links.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    ASSERT_TRUE(run.start());
    Reading now;
    EXPECT_TRUE(stageShows(run, 0, now, [&] { return quvtest::nearColour(now.centre, now.background, 8); }))
        << "A hidden, B elsewhere: " << text(now.centre) << " on " << text(now.background);
    EXPECT_TRUE(stageShows(run, 1, now, [&] { return !quvtest::nearColour(now.centre, now.background, 20); }))
        << "B where A is: " << text(now.centre) << " on " << text(now.background);

    ChildResult result = run.wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"B follows A [1.0, 2.0, -3.0]\n", "B placed by 371 [4.0, 5.0, 6.0]\n",
                                              "B stays [4.0, 5.0, 6.0]\n", "merged linkable "}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

// An installation whose plug-ins folder holds the test sensor and image
// generator; the rest links to the build's.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the run of plugins.py the modules it imports and an installation in
// home holding the test plug-ins it loads.
void preparePluginsRun(ScriptRun& run, const quvtest::TempDir& home)
{
    quvtest::makeScriptInstallation(home, {"libtest_sensor.so", "libtest_imagegen.so", "libtest_ext.so"});
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("ext_token.py", ScriptRun::testFile("bridge/ext_token.py"));
}

TEST(ObjectCommandsScript, PluginCommandsReachThePluginsAndPhysicsCommandsNeedAnEngine)
{
    quvtest::TempDir home;
    ScriptRun run("plugins.py", ScriptRun::testFile("bridge/plugins.py"));
    preparePluginsRun(run, home);
    run.env("QUV_HOME", home.path() + "/").env("QUV_TEST_PLUGIN_LOG", home.path() + "/plugins.log");
    run.arguments({ScriptRun::buildFile("samples/box.osgt")});
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"image generator data [", ", 9.0]\n", "no extension sensor False\n",
                                              "extension library test_ext.dll\n",
                                              "token released with the script's reference 1\n",
                                              "shape material without an engine None\n",
                                              "queue after 236 None\n", "queue after 226 -1\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    const std::string log = fileText(home.path() + "/plugins.log");
    EXPECT_TRUE(quvtest::inOrder(log, {"ResetSensor ", "CommandSensor value=2.5 length=5 text=hello\n",
                                       "InitImageGen libtest_imagegen.so command=3 text=go p=0.5\n",
                                       "CommandImageGen command=9 text=again\n"}))
        << log;
    // Each extension row reaches its entry; the queued rows only with a queued record.
    EXPECT_TRUE(quvtest::inOrder(log, {"extension command \ntoken left\n", "extension command \n",
                                       "createObject \ntoken left\n", "object command ", "createNode \n",
                                       "node command\n", "createTexture \n", "texture command\n",
                                       "modifyNode root\n", "modifyTexture texture\n", "modifyLinkable linkable\n",
                                       "createSensor \n", "sensor command ", "sensor reset "}))
        << log;
    EXPECT_EQ(log.find("modifyNode "), log.rfind("modifyNode ")) << log;
}

TEST(ObjectCommandsScript, ShapeGravityContactAndJointCommandsReachTheTestPhysicsEngine)
{
    quvtest::TempDir home;
    quvtest::makeScriptInstallation(home, {"libtest_physics.so"});
    ScriptRun run("physics_rows.py", ScriptRun::testFile("bridge/physics_rows.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.physics.engine = test_physics.dll\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    run.env("QUV_HOME", home.path() + "/").env("QUV_TEST_PLUGIN_LOG", home.path() + "/physics.log");
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"copy of A [0, 1]\n", "gravity [1.0, -2.5, 3.0]\n",
                                              "contact of A and C (False, -1)\n", "break mode 2\n",
                                              "node of the removed joint -1\n"}))
        << result.out << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    // 355 selector 2 with q 0 passes false; selector 6 resets and 1 removes the joint.
    EXPECT_TRUE(quvtest::inOrder(fileText(home.path() + "/physics.log"),
                                 {"createNode mode=2 source=-1 file=body.phys\n", "createJoint ",
                                  "joint setPosition 0 flag=0\n", "joint setBreakMode 0 mode=2 remove=0\n",
                                  "joint reset 0\n", "~joint 0\n"}))
        << fileText(home.path() + "/physics.log");
}

// The mapping table: every row through the recording facade of quvrun_rec.
TEST(ObjectCommandsScript, EveryRowPassesItsFieldsToTheFacadeInOrderAndReturnsItsShape)
{
    ScriptRun run("cmd_objects.py", ScriptRun::testFile("bridge/cmd_objects.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("recorded_rows.py", ScriptRun::testFile("bridge/recorded_rows.py"));
    run.program(ScriptRun::buildFile("bin/quvrun_rec")).arguments({ScriptRun::buildFile("samples/box.osgt")});
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find(" failed 0\n")) << result.out << result.err;
}

TEST(ObjectCommandsScript, APluginDataBlockOfNegativeCountReadsAsAnEmptyList)
{
    quvtest::TempDir home;
    ScriptRun run("plugins.py", ScriptRun::testFile("bridge/plugins.py"));
    preparePluginsRun(run, home);
    run.env("QUV_HOME", home.path() + "/").env("QUV_TEST_IMAGEGEN_COUNT", "-3");
    run.arguments({ScriptRun::buildFile("samples/box.osgt")});
    ChildResult result = run.run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"image generator data []\n"})) << result.out << result.err;
}

} // namespace
