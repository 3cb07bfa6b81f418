// Render nodes and a world that a scene modifier puts in place, on an X
// server of the program's own: a render node in window 0's render-node scene
// (it renders the window's world, scene 0's) and one of scene 0's own each
// render into a texture that a quad over half of window 0's overlay shows.
// After the modifier replaces scene 0's world with a new group, both draw
// the new world, and the former one is freed.

#include "core/Quv.h"
#include "render/QuvRenderNode.h"
#include "render/QuvScene.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Texture2D>
#include <osg/observer_ptr>

#include <gtest/gtest.h>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install(
    [](const quvtest::InstallationEnvironment&) { return "quv.window.width = 320\nquv.window.height = 240\n"; });

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

// An engine texture a render node can render into; its id.
int renderTexture()
{
    auto* texture = new osg::Texture2D;
    texture->setTextureSize(256, 256);
    texture->setInternalFormat(GL_RGBA);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    return quvtest::addTexture(texture);
}

// The whole texture on a quad over the window's overlay from x0 to x1, the window's height.
osg::Geode* shownBetween(int texture, float x0, float x1)
{
    return quvtest::texturedQuad(engine().Tex_Get(texture, 0)->GetTexture(), x0, 0, x1, 240);
}

// Renders into the texture what it is pointed at, seen from the window's view.
void renderInto(int node, int texture)
{
    engine().RenderNode_SetRenderTexture(node, texture, 0, -1, 0);
    engine().RenderNode_SetViewport(node, 0, 0, 256, 256);
}

TEST(RenderNodeWorld, RenderNodesDrawTheWorldAModifierPutInPlace)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    ASSERT_TRUE(engine().BeginRenderLoop());
    quvtest::installPlugin("test_modifier");
    const int modifier = engine().AddModifier("test_modifier.dll");
    ASSERT_GE(modifier, 0);
    engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.0f, 1.0f);
    quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(0, 1, 0, 1)), 0, -1);

    osg::ref_ptr<QuvRenderNode> watching = new QuvRenderNode;
    const int windowNode = engine().AddNode(watching.get(), 0, -6);
    const int sceneNode = engine().AddRenderNode(0);
    ASSERT_GE(windowNode, 0);
    ASSERT_GE(sceneNode, 0);
    const int windowTexture = renderTexture();
    const int sceneTexture = renderTexture();
    renderInto(windowNode, windowTexture);
    renderInto(sceneNode, sceneTexture);
    quvtest::addModel(engine(), shownBetween(windowTexture, 0, 160), 0, -4);
    quvtest::addModel(engine(), shownBetween(sceneTexture, 160, 320), 0, -4);
    const std::vector<std::pair<int, int>> centres{{80, 120}, {240, 120}};
    quvtest::FrameReading frames;
    std::vector<quvtest::RGB> read = frames(engine(), centres);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read.at(0)));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kGreen, read.at(1)));

    QuvScene* scene = engine().Scene_Get(0);
    osg::observer_ptr<osg::Group> former = scene->GetWorldRoot();
    engine().Modifier_SetParams(modifier, 1, "", 0, 0, 0, 0);
    engine().Modifier_ModifyScene(modifier, 0);
    ASSERT_EQ("replacement", scene->GetWorldRoot()->getName());
    quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(1, 0, 0, 1)), 0, -1);
    read = frames(engine(), centres);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, read.at(0))) << "the window's render node";
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, read.at(1))) << "the scene's render node";
    auto* own = dynamic_cast<QuvRenderNode*>(engine().Node_Get(sceneNode));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(scene->GetWorldRoot(), own->GetScene());
    read = frames(engine(), centres);
    EXPECT_FALSE(former.valid()) << "the former world is freed";

    // Pointed at another scene, the scene's render node draws that scene alone.
    const int other = engine().AddScene();
    quvtest::addModel(engine(), quvtest::quadAhead(1.0f, osg::Vec4(0, 0, 1, 1), 8.0f), other, -1);
    engine().RenderNode_SetScene(sceneNode, other, false);
    read = frames(engine(), centres);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, read.at(0)));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kBlue, read.at(1)));
    EXPECT_EQ(other, engine().RenderNode_GetScene(sceneNode));
    frames.stop();
}

} // namespace
