// An installation without "fx/fog.quvfx" and "fx/lighting.quvfx": the scene
// composer (read from the source tree) draws a fogged quad without any fog
// effect, so it stays white, and a light that casts shadows draws its frames
// without an effect of its own.

#include "core/QuvGlobalState.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/QuvScene.h"
#include "tests/effects/builtin/EffectFilesOnPath.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osgDB/FileUtils>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install(
    [](const quvtest::InstallationEnvironment&) { return "quv.window.width = 64\nquv.window.height = 64\n"; });

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

TEST(WithoutEffectFiles, FogLeavesTheQuadWhiteAndAShadowedLightDrawsOn)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    ASSERT_TRUE(engine().BeginRenderLoop());
    ASSERT_TRUE(osgDB::findDataFile("fx/fog.quvfx").empty());
    ASSERT_TRUE(osgDB::findDataFile("fx/lighting.quvfx").empty());

    QuvGlobalState::get().initShaderComposer();
    osg::ref_ptr<quvfx::EffectComposerAttribute> composer = quvfx::EffectCache::instance().getComposer(
        quvtest::readFile(quvtest::sourceResources() + "/fx/scene_composer.quvfx"));
    ASSERT_TRUE(composer.valid());
    composer->setOnStateSet(engine().Scene_Get(0)->GetWorldRoot()->getOrCreateStateSet(), osg::StateAttribute::ON);
    engine().Light_SetEnabled(engine().View_GetHeadLight(0), false);
    // Blue where the quad would not cover.
    engine().Window_SetClearColor(0, 0.0f, 0.0f, 1.0f, 1.0f);
    quvtest::addModel(engine(), quvtest::quadAhead(40.0f, osg::Vec4(1, 1, 1, 1), 50.0f), 0, -1);
    engine().Scene_SetFogColor(0, 1.0f, 0.0f, 0.0f, 1.0f);
    engine().Scene_SetFog(0, GL_LINEAR, 0.0f, 100.0f, 0.01f);

    quvtest::FrameReading reading;
    EXPECT_TRUE(quvtest::sameColour(quvtest::RGB{255, 255, 255}, reading(engine(), {{32, 32}})[0]));

    const int light = engine().AddLight(0, 0, -1);
    ASSERT_NE(-1, light);
    engine().Light_SetShadowMode(light, 1);
    EXPECT_EQ(1, engine().Light_GetShadowMode(light));
    EXPECT_TRUE(quvtest::sameColour(quvtest::RGB{255, 255, 255}, reading(engine(), {{32, 32}})[0]));
}

} // namespace
