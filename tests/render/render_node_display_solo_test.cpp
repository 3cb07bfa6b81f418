// Render nodes on an X server of the program's own: a render node in scene 0
// renders scene 1 (an unlit green quad) into a texture that a quad over
// window 0's overlay shows, read back from the window; the settings of a
// render node through its class and the facade.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "render/QuvRenderNode.h"
#include "render/QuvRenderNodeData.h"
#include "render/quvosg/Camera.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Geode>
#include <osg/Material>
#include <osg/TexEnv>
#include <osg/Texture2D>

#include <cstring>
#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using quvtest::RGB;
using quvtest::sameColour;

const RGB kClear{51, 102, 153};

osg::Texture2D* renderTexture(int size, GLint internalFormat)
{
    auto* texture = new osg::Texture2D;
    texture->setTextureSize(size, size);
    texture->setInternalFormat(internalFormat);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    return texture;
}

using quvtest::addTexture;

QuvTexture* engineTexture(int id) { return engine().Tex_Get(id, 0); }

QuvRenderNode* renderNode(int id) { return dynamic_cast<QuvRenderNode*>(context().nodes.get(id)); }

// Stands in for a frame-buffer set-up a render node has built.
osg::Object* sentinelCache()
{
    static osg::ref_ptr<osg::Object> sentinel = new osg::Geode;
    return sentinel.get();
}

const osg::Camera::Attachment* attachment(QuvRenderNode& node, osg::Camera::BufferComponent component)
{
    const auto& map = node.getCamera()->getBufferAttachmentMap();
    const auto found = map.find(component);
    return found == map.end() ? nullptr : &found->second;
}

class RenderNodeTest : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        engine().Window_SetClearColor(0, 0.2f, 0.4f, 0.6f, 1.0f);
        scene1 = engine().AddScene();
        ASSERT_GE(scene1, 1);
        green = quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(0, 1, 0, 1)), scene1, -1);
        node = engine().AddRenderNode(0);
        ASSERT_GE(node, 0);
        engine().RenderNode_SetScene(node, scene1, false);
        texture = addTexture(renderTexture(256, GL_RGBA));
        engine().RenderNode_SetRenderTexture(node, texture, 0, -1, 0);
        engine().RenderNode_SetViewport(node, 0, 0, 256, 256);
        screen = quvtest::addModel(engine(), quvtest::texturedQuad(engineTexture(texture)->GetTexture(), 320, 240),
                                   0, -4);
    }

    // The engine outlives the test: what the test added goes, so that no
    // earlier overlay quad or render node shows in a later test's window.
    void TearDown() override
    {
        frames.stop();
        for (int id : {screen, node, green})
            if (id >= 0)
                engine().Node_Remove(id, false);
    }

    RGB centre() { return frames(engine(), {{160, 120}, {2, 2}}).at(0); }

    int scene1 = -1;
    int green = -1;
    int node = -1;
    int texture = -1;
    int screen = -1;
    quvtest::FrameReading frames;
};

TEST_F(RenderNodeTest, RendersTheOtherSceneIntoTheTexture)
{
    EXPECT_EQ(scene1, engine().RenderNode_GetScene(node));
    EXPECT_EQ(texture, [&] {
        int kind = 7;
        const int id = engine().RenderNode_GetRenderTexture(node, osg::Camera::COLOR_BUFFER, kind);
        EXPECT_EQ(0, kind);
        return id;
    }());
    EXPECT_TRUE(sameColour(quvtest::kGreen, centre()));

    engine().RenderNode_SetMultiSamples(node, 4);
    EXPECT_EQ(4u, attachment(*renderNode(node), osg::Camera::COLOR_BUFFER)->_multisampleSamples);
    EXPECT_TRUE(sameColour(quvtest::kGreen, centre()));

    // The texture's corner shows the render node's clear colour, which it
    // inherits from the window until it has its own.
    engine().Node_SetVisible(green, 0, nullptr, 0);
    EXPECT_TRUE(sameColour(kClear, centre()));
    engine().RenderNode_SetClearColor(node, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(sameColour(quvtest::kRed, centre()));
}

// A pass straight into the window (buffer 2) draws its clear colour and scene
// over its viewport, before or after the window's own pass; before it, only
// a window that leaves its colour uncleared keeps what the pass drew.
TEST_F(RenderNodeTest, FrameBufferPassesDrawIntoTheWindow)
{
    engine().Node_SetVisible(screen, 0, nullptr, 0);
    const int direct = engine().AddRenderNode(0);
    ASSERT_GE(direct, 0);
    engine().RenderNode_SetScene(direct, scene1, false);
    engine().RenderNode_SetBuffer(direct, 2);
    engine().RenderNode_SetViewport(direct, 0, 0, 64, 64);
    engine().RenderNode_SetClearColor(direct, 0.0f, 0.0f, 1.0f, 1.0f);
    const RGB blue{0, 0, 255};
    struct Case
    {
        const char* name;
        int order;
        int windowClearMask;
        RGB scene;
        RGB corner;
    };
    for (const Case& c : {Case{"post", 1, 0x4100, quvtest::kGreen, blue},
                          Case{"pre, window clears depth only", 0, 0x100, quvtest::kGreen, blue},
                          Case{"pre, window clears colour", 0, 0x4100, kClear, kClear}})
    {
        SCOPED_TRACE(c.name);
        engine().RenderNode_SetOrder(direct, c.order, 0);
        engine().Window_SetClearMask(0, c.windowClearMask, 0);
        const std::vector<RGB> read = frames(engine(), {{32, 32}, {4, 4}, {160, 120}});
        EXPECT_TRUE(sameColour(c.scene, read.at(0)));
        EXPECT_TRUE(sameColour(c.corner, read.at(1)));
        if (c.windowClearMask & 0x4000)
        {
            EXPECT_TRUE(sameColour(kClear, read.at(2)));
        }
    }
    engine().Window_SetClearMask(0, 0x4100, 0);
    engine().Node_Remove(direct, false);
}

TEST_F(RenderNodeTest, ANewNodeRendersAt512WithTheViewInherited)
{
    osg::ref_ptr<QuvRenderNode> fresh = new QuvRenderNode;
    int viewport[4];
    fresh->GetViewport(viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(512, viewport[2]);
    EXPECT_EQ(512, viewport[3]);
    EXPECT_TRUE(fresh->GetInheritView());
    EXPECT_EQ(osg::Transform::RELATIVE_RF, fresh->getCamera()->getReferenceFrame());
    EXPECT_TRUE(fresh->getCamera()->getProjectionMatrix().isIdentity());
    float projection[16];
    fresh->GetProjectionMatrix(projection);
    const osg::Matrixf expected = osg::Matrixd::perspective(40.0, 1.3333, 0.1, 1000.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected.ptr()[i], projection[i]) << i;
    EXPECT_EQ(0, fresh->GetOrderMode());
    EXPECT_EQ(1, fresh->GetBuffer());
    EXPECT_EQ(0x4100, fresh->GetClearMask());
    EXPECT_EQ(-1, fresh->GetAutoClip());
    EXPECT_EQ(16, fresh->GetType());
    // Its ids, removal events and resource contexts are those of every node.
    EXPECT_EQ(1, fresh->GetObjectType());
    EXPECT_EQ(0u, fresh->getCamera()->getNodeMask() & 0x27u);
    EXPECT_STREQ("RenderNode", fresh->getCamera()->getName().c_str());
    EXPECT_STREQ("RenderNode", fresh->GetObjectName());

    // Absolute rendering takes the stored projection; while inheriting, a new one is only stored.
    fresh->SetInheritView(false, 0);
    EXPECT_EQ(osg::Transform::ABSOLUTE_RF, fresh->getCamera()->getReferenceFrame());
    EXPECT_EQ(osg::Matrixd(expected), osg::Matrixd(osg::Matrixf(fresh->getCamera()->getProjectionMatrix())));
    fresh->SetInheritView(true, 0);
    EXPECT_EQ(0, fresh->GetInheritViewMultOrder());
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    fresh->SetProjectionMatrix(ortho);
    EXPECT_TRUE(fresh->getCamera()->getProjectionMatrix().isIdentity());
    fresh->SetInheritView(true, 1);
    EXPECT_EQ(1, fresh->GetInheritViewMultOrder());
}

TEST_F(RenderNodeTest, ClearColourBufferAndMaskSettings)
{
    QuvRenderNode& n = *renderNode(node);
    float colour[4];
    n.SetClearColor(-1.0f, 0.0f, 0.0f, 1.0f);
    n.GetClearColor(colour);
    for (float c : colour)
        EXPECT_EQ(-1.0f, c);
    // The alpha is not tested.
    n.SetClearColor(0.0f, 0.0f, 0.0f, -1.0f);
    n.GetClearColor(colour);
    EXPECT_EQ(-1.0f, colour[3]);
    EXPECT_EQ(0.0f, colour[0]);

    {
        quvtest::NotifyCapture log;
        n.SetBuffer(3);
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Invalid render buffer mode for render node: 3"}, log.lines());
    }
    EXPECT_EQ(1, n.GetBuffer());
    n.getCamera()->setRenderingCache(sentinelCache());
    n.SetBuffer(1);
    EXPECT_EQ(sentinelCache(), n.getCamera()->getRenderingCache());
    n.SetBuffer(2);
    EXPECT_EQ(2, n.GetBuffer());
    EXPECT_EQ(nullptr, n.getCamera()->getRenderingCache());

    n.SetClearMask(-1, 0);
    EXPECT_EQ(-1, n.GetClearMask());
    n.SetClearMask(0x100, 2);
    EXPECT_EQ(0x4000, n.GetClearMask());

    n.SetCullMask(0x8, 1);
    const osg::Camera& camera = *n.getCamera();
    for (unsigned mask : {camera.getCullMask(), camera.getCullMaskLeft(), camera.getCullMaskRight()})
        EXPECT_EQ(0x8u, mask & 0x8u);
    EXPECT_EQ(0u, camera.getInheritanceMask() & (osg::CullSettings::CULL_MASK | osg::CullSettings::CULL_MASK_LEFT |
                                                 osg::CullSettings::CULL_MASK_RIGHT));

    n.SetAutoClip(0);
    EXPECT_EQ(0, n.GetAutoClip());
    EXPECT_NE(0, camera.getCullingMode() & osg::CullSettings::FAR_PLANE_CULLING);
    n.SetAutoClip(1);
    EXPECT_EQ(1, n.GetAutoClip());
    EXPECT_EQ(0, camera.getCullingMode() & osg::CullSettings::FAR_PLANE_CULLING);
    n.SetAutoClip(-1);
    EXPECT_EQ(-1, n.GetAutoClip());

    n.SetImplicitBufferMask(0x4100, 0);
    EXPECT_EQ(0x4100, n.GetImplicitBufferMask());
    n.SetImplicitBufferMask(0x100, 2);
    EXPECT_EQ(0x4000, n.GetImplicitBufferMask());

    struct Order
    {
        int mode;
        int readBack;
    };
    for (const Order& o : {Order{0, 0}, Order{1, 1}, Order{2, 2}, Order{5, 1}})
    {
        n.SetOrder(o.mode, 3);
        EXPECT_EQ(o.readBack, n.GetOrderMode()) << o.mode;
        EXPECT_EQ(3, n.GetOrderNum());
    }
    n.SetAutoAspectRatio(-1);
    EXPECT_EQ(1, n.GetAutoAspectRatio());
    n.SetAutoAspectRatio(-1);
    EXPECT_EQ(0, n.GetAutoAspectRatio());
}

TEST_F(RenderNodeTest, AttachmentsFollowTheComponentAndSamples)
{
    QuvRenderNode& n = *renderNode(node);
    osg::ref_ptr<osg::Texture2D> depth = renderTexture(256, GL_DEPTH_COMPONENT24);
    const int depthId = addTexture(depth.get());
    n.SetGenerateMipMaps(true);
    n.SetMultiSamples(2);
    engine().RenderNode_SetRenderTexture(node, depthId, 0, -1, 0);
    const osg::Camera::Attachment* depthAttachment = attachment(n, osg::Camera::DEPTH_BUFFER);
    ASSERT_NE(nullptr, depthAttachment);
    EXPECT_EQ(depth.get(), depthAttachment->_texture.get());
    EXPECT_EQ(0u, depthAttachment->_multisampleSamples);
    EXPECT_FALSE(depthAttachment->_mipMapGeneration);
    EXPECT_TRUE(attachment(n, osg::Camera::COLOR_BUFFER)->_mipMapGeneration);
    EXPECT_EQ(2u, attachment(n, osg::Camera::COLOR_BUFFER)->_multisampleSamples);

    // Options decide a negative count: the window's samples ("gl.multiSamples",
    // published at start-up) unless unset, then "quv.antialias".
    const std::string published = engine().Option_Get("gl.multiSamples", "");
    struct Options
    {
        const char* glSamples;
        const char* antialias;
        unsigned samples;
    };
    for (const Options& o : {Options{"-1", "4", 4u}, Options{"2", "4", 2u}, Options{"-1", "-3", 0u}})
    {
        engine().Option_Set("gl.multiSamples", o.glSamples, false);
        engine().Option_Set("quv.antialias", o.antialias, false);
        n.SetMultiSamples(0);
        n.SetMultiSamples(-1);
        EXPECT_EQ(o.samples, attachment(n, osg::Camera::COLOR_BUFFER)->_multisampleSamples) << o.glSamples;
        EXPECT_EQ(0u, attachment(n, osg::Camera::COLOR_BUFFER)->_multisampleColorSamples);
    }
    EXPECT_EQ(-1, n.GetMultiSamples());
    engine().Option_Set("gl.multiSamples", published.c_str(), false);
    engine().Option_Set("quv.antialias", "0", false);
    n.SetMultiSamples(0);

    // Detaching with a null texture and component -1 detaches the colour buffer.
    engine().RenderNode_SetRenderTexture(node, -1, 3, -1, 0);
    EXPECT_EQ(nullptr, attachment(n, osg::Camera::COLOR_BUFFER));
    EXPECT_EQ(nullptr, n.GetRenderTexture(osg::Camera::COLOR_BUFFER));
    EXPECT_NE(nullptr, attachment(n, osg::Camera::DEPTH_BUFFER));
    // A component attached nowhere: nothing, not even the cache.
    n.getCamera()->setRenderingCache(sentinelCache());
    engine().RenderNode_SetRenderTexture(node, -1, 3, osg::Camera::STENCIL_BUFFER, 0);
    EXPECT_EQ(sentinelCache(), n.getCamera()->getRenderingCache());
}

TEST_F(RenderNodeTest, ViewportsDropTheCacheOnlyWhenTheyChange)
{
    QuvRenderNode& n = *renderNode(node);
    n.getCamera()->setRenderingCache(sentinelCache());
    n.SetViewport(-1, -1, -1, -1);
    EXPECT_EQ(nullptr, n.getCamera()->getRenderingCache());
    int viewport[4];
    n.GetViewport(viewport);
    EXPECT_EQ(-1, viewport[2]);
    n.getCamera()->setRenderingCache(sentinelCache());
    n.SetViewport(-1, -1, -1, -1);
    EXPECT_EQ(sentinelCache(), n.getCamera()->getRenderingCache());

    n.SetScale(512, 256, 1, 64);
    n.GetViewport(viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(512, viewport[2]);
    EXPECT_EQ(256, viewport[3]);
    float scale[3] = {0, 0, 0};
    n.GetScale(scale, 64);
    EXPECT_EQ(512.0f, scale[0]);
    EXPECT_EQ(256.0f, scale[1]);
    EXPECT_EQ(1.0f, scale[2]);
    // The same explicit viewport again changes nothing.
    n.SetViewport(0, 0, 64, 64);
    n.getCamera()->setRenderingCache(sentinelCache());
    n.SetViewport(0, 0, 64, 64);
    EXPECT_EQ(sentinelCache(), n.getCamera()->getRenderingCache());
    // Without a viewport the size mode leaves its output alone.
    n.SetViewport(-1, -1, -1, -1);
    float untouched[3] = {7, 8, 9};
    n.GetScale(untouched, 64);
    EXPECT_EQ(7.0f, untouched[0]);
}

TEST_F(RenderNodeTest, TextureChangesReachOnlyTheNodesSharingTheTexture)
{
    const int sharing = engine().AddRenderNode(0);
    const int other = engine().AddRenderNode(0);
    engine().RenderNode_SetRenderTexture(sharing, texture, 0, osg::Camera::COLOR_BUFFER, 0);
    const int otherTexture = addTexture(renderTexture(64, GL_RGBA));
    engine().RenderNode_SetRenderTexture(other, otherTexture, 0, -1, 0);
    for (int id : {node, sharing, other})
        renderNode(id)->getCamera()->setRenderingCache(sentinelCache());

    engineTexture(texture)->SetFormat(3);
    EXPECT_EQ(3, QuvTexture::formatFromInternalFormat(engineTexture(texture)->GetTexture()));
    EXPECT_EQ(nullptr, renderNode(node)->getCamera()->getRenderingCache());
    EXPECT_EQ(nullptr, renderNode(sharing)->getCamera()->getRenderingCache());
    EXPECT_EQ(sentinelCache(), renderNode(other)->getCamera()->getRenderingCache());

    // A resize refreshes automatic viewports over size-inheriting textures only.
    engineTexture(otherTexture)->SetSize(0, 0, 0); // a zero size inherits the render node's
    renderNode(other)->SetViewport(-1, -1, -1, -1);
    for (int id : {node, other})
        renderNode(id)->getCamera()->setRenderingCache(sentinelCache());
    QuvRenderNode::updateAll();
    EXPECT_EQ(sentinelCache(), renderNode(node)->getCamera()->getRenderingCache());
    EXPECT_EQ(nullptr, renderNode(other)->getCamera()->getRenderingCache());
    EXPECT_EQ(0, static_cast<osg::Texture2D*>(engineTexture(otherTexture)->GetTexture())->getTextureWidth());
}

TEST_F(RenderNodeTest, AHudPassDrawsAQuadWithoutDepth)
{
    QuvRenderNode& n = *renderNode(node);
    n.SetHUD(0.0f, 1.0f, 0.0f, 1.0f, true);
    osg::Camera& camera = *n.getCamera();
    EXPECT_FALSE(n.GetInheritView());
    EXPECT_EQ(2, n.GetBuffer());
    EXPECT_EQ(0, n.GetClearMask());
    EXPECT_EQ(0, n.GetAutoClip());
    EXPECT_EQ(0, n.GetImplicitBufferMask() & 0x100);
    EXPECT_EQ(nullptr, camera.getViewport());
    EXPECT_EQ(osg::Matrixd::ortho(0, 1, 0, 1, -1, 1), camera.getProjectionMatrix());
    ASSERT_EQ(1u, camera.getNumChildren());
    auto* geode = dynamic_cast<osg::Geode*>(camera.getChild(0));
    ASSERT_NE(nullptr, geode);
    EXPECT_EQ("quad", geode->getName());
    EXPECT_EQ("render_quad", geode->getDrawable(0)->getName());
    EXPECT_NE(nullptr, dynamic_cast<osg::Material*>(
                           geode->getDrawable(0)->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL)));
    EXPECT_EQ(osg::StateAttribute::OFF, camera.getStateSet()->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON);
    EXPECT_NE(nullptr, camera.getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXENV));
}

TEST_F(RenderNodeTest, IdentityAndTheMainCameraMode)
{
    QuvRenderNode& n = *renderNode(node);
    auto* data = dynamic_cast<QuvRenderNodeData*>(n.getCamera()->getUserData());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(node, data->id);
    n.SetMode(nullptr, -25, true, 0, 0);
    EXPECT_TRUE(data->mainCamera);
    EXPECT_EQ(3, n.getCamera()->getUniformMode());
    n.SetMode(nullptr, -25, false, 0, 0);
    EXPECT_EQ(2, n.getCamera()->getUniformMode());
    // Children go below the camera.
    osg::ref_ptr<osg::Geode> child = new osg::Geode;
    n.AddChildNode(child.get(), "ignored");
    EXPECT_TRUE(n.getCamera()->containsNode(child.get()));
    n.RemoveChildNode(child.get());
    EXPECT_FALSE(n.getCamera()->containsNode(child.get()));
    // Removed, the camera is no longer recognised as a render node's.
    n.Remove();
    EXPECT_EQ(nullptr, n.getCamera()->getUserData());
    n.SetMode(nullptr, -25, true, 0, 0);
    EXPECT_EQ(2, n.getCamera()->getUniformMode());
}

TEST_F(RenderNodeTest, FacadeDefaultsForABadIdAndANodeOfAnotherKind)
{
    for (int id : {-1, 999, green})
    {
        SCOPED_TRACE(id);
        float colour[4] = {9, 9, 9, 9};
        engine().RenderNode_GetClearColor(id, colour);
        EXPECT_EQ(0.0f, colour[0]);
        EXPECT_EQ(1.0f, colour[3]);
        int viewport[4] = {9, 9, 9, 9};
        engine().RenderNode_GetViewport(id, viewport);
        EXPECT_EQ(0, viewport[0]);
        EXPECT_EQ(0, viewport[3]);
        float projection[16];
        engine().RenderNode_GetProjectionMatrix(id, projection);
        EXPECT_TRUE(osg::Matrixf(projection).isIdentity());
        int kind = 9;
        EXPECT_EQ(-1, engine().RenderNode_GetRenderTexture(id, 0, kind));
        EXPECT_EQ(0, kind);
        EXPECT_EQ(-1, engine().RenderNode_GetScene(id));
        EXPECT_EQ(1, engine().RenderNode_GetInheritViewMultOrder(id));
        EXPECT_EQ(0, engine().RenderNode_GetBuffer(id));
        EXPECT_EQ(0, engine().RenderNode_GetClearMask(id));
        EXPECT_EQ(0, engine().RenderNode_GetAutoClip(id));
        EXPECT_EQ(0u, engine().RenderNode_GetCullMask(id));
        EXPECT_FALSE(engine().RenderNode_GetInheritView(id));
        EXPECT_FALSE(engine().RenderNode_GetGenerateMipMaps(id));
        EXPECT_EQ(0, engine().RenderNode_GetMultiSamples(id));
    }
    int offset[2] = {5, 5};
    engine().RenderNode_GetRenderTextureOffset(node, offset);
    EXPECT_EQ(0, offset[0]);
    EXPECT_EQ(0, offset[1]);
    EXPECT_EQ(-1, engine().AddRenderNode(999));
}

} // namespace
