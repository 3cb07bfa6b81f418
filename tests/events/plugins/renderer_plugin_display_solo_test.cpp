// Renderer plug-ins drawn for real: two instances of one library each get a
// drawable of their own and draw where their commands place them; a scene
// removed while the library loads gets none.

#include "core/Quv.h"
#include "events/plugins/RenderPlugin.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/PrivateXvfb.h"

#include <gtest/gtest.h>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install(
    [](const quvtest::InstallationEnvironment&) { return "quv.window.width = 320\nquv.window.height = 240\n"; });

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

TEST(RendererPlugin, TwoInstancesDrawTwoQuadsWhereTheirCommandsPlaceThem)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    ASSERT_TRUE(engine().BeginRenderLoop());
    setenv("QUV_TEST_SENSOR_DRAW", "1", 1);
    quvtest::installPlugin("test_sensor");
    quvtest::PluginCallLog log;
    EXPECT_EQ(-1, engine().AddRenderer(7, "test_sensor.dll"));
    const int left = engine().AddRenderer(0, "test_sensor.dll");
    const int right = engine().AddRenderer(0, "test_sensor.dll");
    ASSERT_NE(-1, left);
    ASSERT_NE(-1, right);
    EXPECT_EQ(1u, log.starting("QuerySensor").size());
    // The views' eye is (0, 1.82, 0), looking along -z.
    engine().Sensor_Command(left, 0.0f, -1.2f, 1.82f, -5.0f, "");
    engine().Sensor_Command(right, 0.0f, 1.2f, 1.82f, -5.0f, "");
    engine().Window_SetClearColor(0, 1.0f, 0.0f, 0.0f, 1.0f);

    osg::ref_ptr<quvtest::PixelReader> reader = new quvtest::PixelReader({{110, 120}, {160, 120}, {210, 120}});
    reader->listen();
    quvtest::frame(engine());
    reader->stop();
    ASSERT_EQ(3u, reader->pixels.size());
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, reader->pixels[0]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, reader->pixels[1]));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, reader->pixels[2]));

    // Renderers draw; the plug-in update leaves them alone.
    const size_t drawn = log.starting("UpdateSensor").size();
    EXPECT_GE(drawn, 2u);
    engine().Update(0x1, 0.0);
    EXPECT_EQ(drawn, log.starting("UpdateSensor").size());

    Quv::instance(true);
    EXPECT_EQ(2u, log.starting("CloseSensor").size());
    unsetenv("QUV_TEST_SENSOR_DRAW");
}

TEST(RendererPlugin, BoundIsTheFixedBoxOfSide2000)
{
    osg::ref_ptr<RenderPlugin> drawable = new RenderPlugin;
    const osg::BoundingBox box = drawable->getBoundingBox();
    EXPECT_EQ(osg::Vec3(-1000.0f, -1000.0f, -1000.0f), box._min);
    EXPECT_EQ(osg::Vec3(1000.0f, 1000.0f, 1000.0f), box._max);
}

// The library loads with other script threads let in; one of them may remove
// the scene meanwhile, which then gets no renderer.
TEST(RendererPlugin, ASceneRemovedWhileTheLibraryLoadsGetsNoRenderer)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    quvtest::installPlugin("test_sensor");
    const int scene = engine().AddScene();
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    others->atOpen = [&] { engine().Scene_Remove(scene); };
    quvtest::IntrudingYield::Installed installed(others.get());
    EXPECT_EQ(-1, engine().AddRenderer(scene, "test_sensor.dll"));
    EXPECT_EQ(1, others->brackets);
    EXPECT_EQ(nullptr, engine().Scene_Get(scene));
}

} // namespace
