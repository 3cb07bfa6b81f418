// The draw-call inspection view in an 800 x 600 window: a call inside a
// 1024 x 1024 render-to-texture stage shown shrunk to 600 x 600 at the lower
// left, a depth-only stage shown as grey depth, a window call's depth taken
// at the frame's end (the far plane white, the near plane black), and colour
// and depth side by side.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/render/profiler/ProfiledFrame.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Drawable>
#include <osg/Geode>
#include <osg/Texture2D>

#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 800\nquv.window.height = 600\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RGB;

osg::Texture2D* renderTexture(int size, GLint internalFormat)
{
    auto* texture = new osg::Texture2D;
    texture->setTextureSize(size, size);
    texture->setInternalFormat(internalFormat);
    if (internalFormat == GL_DEPTH_COMPONENT24)
    {
        texture->setSourceFormat(GL_DEPTH_COMPONENT);
        texture->setSourceType(GL_FLOAT);
    }
    return texture;
}

bool isGrey(const RGB& pixel) { return pixel[0] == pixel[1] && pixel[1] == pixel[2]; }

// Drawn after everything else, clears the window's depth to the near plane (0.0).
class NearPlaneDepth : public osg::Drawable
{
public:
    NearPlaneDepth()
    {
        setCullingActive(false);
        getOrCreateStateSet()->setRenderBinDetails(100, "RenderBin");
    }
    void drawImplementation(osg::RenderInfo&) const override
    {
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
    }
};

class InspectionView : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        engine().Window_SetClearColor(0, 0.0f, 0.0f, 1.0f, 1.0f);
        quad = quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(1, 0, 0, 1)), 0, -1);
    }
    void TearDown() override
    {
        quv::profiler_remove_hooks();
        for (int id : {node, quad})
            if (id >= 0)
                engine().Node_Remove(id, false);
    }

    // A 1024 x 1024 render node of an empty scene, cleared green, into the texture.
    void addRenderNode(GLint internalFormat)
    {
        node = engine().AddRenderNode(0);
        ASSERT_GE(node, 0);
        engine().RenderNode_SetScene(node, engine().AddScene(), false);
        const int texture = quvtest::addTexture(renderTexture(1024, internalFormat));
        engine().RenderNode_SetRenderTexture(node, texture, 0, -1, 0);
        engine().RenderNode_SetViewport(node, 0, 0, 1024, 1024);
        engine().RenderNode_SetClearColor(node, 0.0f, 1.0f, 0.0f, 1.0f);
    }

    // Installs the hooks and records a frame; the number of the render
    // node's clear and of the window's last call.
    void record()
    {
        for (int i = 0; i < 3; ++i)
            quvtest::frame(engine());
        ASSERT_TRUE(quv::profiler_install_hooks(quvtest::viewer().getState()));
        quvtest::profiledFrame(0x1, 0, {});
        frame = quvtest::parseJson(quv::profiler_get_frame_json());
        textureClear = quvtest::findCall(frame, [](const Json::Value& record, const Json::Value& stage) {
            return stage["target"].asString() == "texture" && record["call"].asString() == "glClear";
        });
        lastCall = frame["call_count"].asUInt64();
    }

    int quad = -1;
    int node = -1;
    Json::Value frame;
    std::uint64_t textureClear = 0;
    std::uint64_t lastCall = 0;
};

TEST_F(InspectionView, ARenderToTextureStageNestsInTheWindowsNode)
{
    if (!started())
        return;
    addRenderNode(GL_RGBA);
    record();
    ASSERT_EQ(1u, frame["children"].size()) << frame.toStyledString();
    const Json::Value& window = frame["children"][0];
    EXPECT_EQ("window", window["target"].asString());
    const Json::Value& nested = window["children"][0];
    EXPECT_TRUE(nested["stage"].asBool()) << frame.toStyledString();
    EXPECT_EQ("texture", nested["target"].asString());
    EXPECT_EQ(1024, nested["width"].asInt());
    // The window's own clear follows in the window's node, which stays open.
    EXPECT_EQ("glClear", window["children"][1]["call"].asString());
    EXPECT_NE(0u, textureClear);
}

TEST_F(InspectionView, ACallInsideALargeStageIsShownShrunkAtTheLowerLeft)
{
    if (!started())
        return;
    addRenderNode(GL_RGBA);
    record();
    ASSERT_NE(0u, textureClear);
    const std::vector<RGB> pixels =
        quvtest::profiledFrame(0, textureClear, {{5, 5}, {595, 300}, {300, 595}, {605, 300}, {700, 100}});
    EXPECT_EQ(textureClear, quv::profiler_get_draw_call_count());
    EXPECT_EQ(textureClear, quvtest::parseJson(quv::profiler_get_selection_json())["call_count"].asUInt64());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(quvtest::sameColour(RGB{0, 255, 0}, pixels[i])) << i;
    for (int i = 3; i < 5; ++i)
        EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, pixels[i])) << i;
}

TEST_F(InspectionView, ADepthOnlyStageShowsGreyDepth)
{
    if (!started())
        return;
    addRenderNode(GL_DEPTH_COMPONENT24);
    record();
    ASSERT_NE(0u, textureClear) << frame.toStyledString();
    const std::vector<RGB> pixels = quvtest::profiledFrame(0, textureClear, {{300, 300}, {605, 300}});
    EXPECT_TRUE(isGrey(pixels[0]));
    EXPECT_GT(pixels[0][0], 200); // a cleared depth buffer is the far plane: white
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, pixels[1]));
}

TEST_F(InspectionView, AWindowCallsDepthIsTakenAtTheFramesEnd)
{
    if (!started())
        return;
    record();
    // The quad in the window's middle is nearer than the cleared far plane.
    const std::vector<RGB> pixels = quvtest::profiledFrame(0x4, lastCall, {{400, 300}, {20, 20}});
    EXPECT_TRUE(isGrey(pixels[0]));
    EXPECT_TRUE(isGrey(pixels[1]));
    EXPECT_GT(pixels[1][0], 250);
    EXPECT_LT(pixels[0][0], pixels[1][0]);
}

TEST_F(InspectionView, DepthAtTheNearPlaneReadsAlmostBlack)
{
    if (!started())
        return;
    engine().Window_SetClip(0, 0.1, 1000.0, 3);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new NearPlaneDepth);
    geode->setCullingActive(false);
    node = quvtest::addModel(engine(), geode.get(), 0, -1);
    record();
    const std::vector<RGB> pixels = quvtest::profiledFrame(0x4, lastCall, {{400, 300}, {20, 20}});
    for (const RGB& pixel : pixels)
    {
        EXPECT_TRUE(isGrey(pixel));
        EXPECT_LT(pixel[0], 5); // 0.2 / 1000.1 of white
    }
}

TEST_F(InspectionView, SplitViewShowsColourAndDepthSideBySide)
{
    if (!started())
        return;
    record();
    // 1600 x 600 fitted into 800 x 600: 800 x 300, colour left, depth right.
    const std::vector<RGB> pixels =
        quvtest::profiledFrame(0x6, lastCall, {{200, 150}, {20, 20}, {600, 150}, {780, 20}, {400, 310}});
    EXPECT_TRUE(quvtest::sameColour(RGB{255, 0, 0}, pixels[0]));
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 255}, pixels[1]));
    EXPECT_TRUE(isGrey(pixels[2]));
    EXPECT_GT(pixels[3][0], 250);
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, pixels[4]));
}

} // namespace
