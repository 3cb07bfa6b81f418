// Render-node auto-cull on an X server of the program's own: two windows side
// by side on scene 0, window 1 through a view turned away from the quad that
// render nodes watch. A render node in scene 0 renders scene 1 with its own
// projection, and a draw callback in scene 1 counts its draws.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvRenderNode.h"
#include "render/QuvScene.h"
#include "render/RenderNodeAutoCull.h"
#include "render/quvosg/Camera.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Drawable>
#include <osg/Texture2D>

#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

const int kFrames = 3;

class CountingDraw : public osg::Drawable::DrawCallback
{
public:
    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override
    {
        ++count;
        drawable->drawImplementation(renderInfo);
    }
    mutable int count = 0;
};

class AutoCull : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        engine().Window_SetPos(0, 0.0f, 1.0f, 0);
        engine().Window_SetSize(0, 0.5f, 1.0f, 0);
        const int view1 = engine().AddView(0);
        window1 = engine().AddWindow(view1);
        ASSERT_GE(window1, 1);
        engine().Window_SetView(window1, view1);
        engine().View_SetRotationEuler(view1, 180.0f, 0.0f, 0.0f, 0, 0);
        engine().Window_SetPos(window1, 0.5f, 1.0f, 0);
        engine().Window_SetSize(window1, 0.5f, 1.0f, 0);

        watched = quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(1, 0, 0, 1)), 0, -1);
        const int scene1 = engine().AddScene();
        osg::Geode* counted = quvtest::flatQuad(-0.5f, -0.5f, 0.5f, 0.5f, -5.0f, osg::Vec4(0, 1, 0, 1));
        counted->getDrawable(0)->setUseDisplayList(false);
        counter = new CountingDraw;
        counted->getDrawable(0)->setDrawCallback(counter.get());
        updates = new quvtest::CountingUpdate;
        counted->setUpdateCallback(updates.get());
        quvtest::addModel(engine(), counted, scene1, -1);

        node = addRenderNode();
        engine().RenderNode_SetScene(node, scene1, false);
        engine().RenderNode_SetInheritView(node, false, 0);
        texture = new osg::Texture2D;
        texture->setTextureSize(64, 64);
        texture->setInternalFormat(GL_RGBA);
        renderNode(node)->getCamera()->attach(osg::Camera::COLOR_BUFFER, texture.get());
        engine().RenderNode_SetViewport(node, 0, 0, 64, 64);
        quvtest::frame(engine());
    }

    // The engine outlives the test: its render nodes go, so that a later
    // test finds only its own in scene 0's render-node group.
    void TearDown() override
    {
        for (int id : renderNodes)
            engine().Node_Remove(id, false);
    }

    int addRenderNode()
    {
        const int id = engine().AddRenderNode(0);
        renderNodes.push_back(id);
        return id;
    }

    static QuvRenderNode* renderNode(int id) { return dynamic_cast<QuvRenderNode*>(context().nodes.get(id)); }

    // Draws of the counted quad over kFrames frames.
    int drawsOverFrames()
    {
        counter->count = 0;
        for (int i = 0; i < kFrames; ++i)
            quvtest::frame(engine());
        return counter->count;
    }

    int window1 = -1;
    int watched = -1;
    int node = -1;
    std::vector<int> renderNodes;
    osg::ref_ptr<osg::Texture2D> texture;
    osg::ref_ptr<CountingDraw> counter;
    osg::ref_ptr<quvtest::CountingUpdate> updates;
};

TEST_F(AutoCull, RendersOnlyInTheWindowsThatDrewAWatchedNode)
{
    // Without auto-cull both windows render the node.
    EXPECT_EQ(2 * kFrames, drawsOverFrames());

    engine().RenderNode_SetAutoCullMode(node, 1);
    EXPECT_EQ(0, drawsOverFrames());

    engine().RenderNode_AddAutoCullNode(node, watched);
    EXPECT_EQ(kFrames, drawsOverFrames());

    // Hidden by its node mask, the watched quad leaves no record this frame.
    QuvNode& quad = *context().nodes.get(watched);
    quad.getTransform()->setNodeMask(0);
    EXPECT_EQ(0, drawsOverFrames());
    quad.getTransform()->setNodeMask(~0u);
    EXPECT_EQ(kFrames, drawsOverFrames());

    // Off and on again starts with nothing watched.
    engine().RenderNode_SetAutoCullMode(node, 0);
    engine().RenderNode_SetAutoCullMode(node, 1);
    EXPECT_EQ(0, drawsOverFrames());
}

TEST_F(AutoCull, UpdatesBelowTheCameraRunOncePerFrame)
{
    engine().RenderNode_SetAutoCullMode(node, 1);
    updates->count = 0;
    EXPECT_EQ(0, drawsOverFrames());
    EXPECT_EQ(kFrames, updates->count);
}

TEST_F(AutoCull, WatchesNeedAutoCullAndShareOneRecord)
{
    osg::Node* quad = context().nodes.get(watched)->getTransform();
    engine().RenderNode_AddAutoCullNode(node, watched);
    EXPECT_EQ(nullptr, findLastVisibleFrameCallback(quad));

    const int second = addRenderNode();
    for (int id : {node, second})
    {
        engine().RenderNode_SetAutoCullMode(id, 1);
        engine().RenderNode_AddAutoCullNode(id, watched);
        engine().RenderNode_AddAutoCullNode(id, watched);
    }
    int records = 0;
    for (osg::Callback* c = quad->getCullCallback(); c; c = c->getNestedCallback())
        records += dynamic_cast<LastVisibleFrameCallback*>(c) ? 1 : 0;
    EXPECT_EQ(1, records);
    // A bad render node or watched id does nothing.
    engine().RenderNode_AddAutoCullNode(node, 999);
    engine().RenderNode_AddAutoCullNode(watched, watched);
    EXPECT_EQ(kFrames, drawsOverFrames());
}

TEST_F(AutoCull, AutoCullMovesTheNodeWithinTheRenderNodeGroup)
{
    const int second = addRenderNode();
    const int third = addRenderNode();
    osg::Group* group = renderNode(node)->getTransform()->getParent(0);
    ASSERT_EQ(3u, group->getNumChildren());
    auto position = [&](int id) { return group->getChildIndex(renderNode(id)->getTransform()); };
    EXPECT_EQ(2u, position(node));

    engine().RenderNode_SetAutoCullMode(second, 1);
    EXPECT_EQ(2u, position(second));
    engine().RenderNode_SetAutoCullMode(second, 0);
    EXPECT_EQ(0u, position(second));
    EXPECT_EQ(3u, group->getNumChildren());
    EXPECT_TRUE(renderNode(third)->getTransform()->getNumParents() == 1);
}

} // namespace
