// Where a node is drawn under its render limit, window and render-node modes,
// on an X server of the program's own: two windows side by side show scene 0
// through view 0, and a render-to-texture camera in the scene carries a
// render-node record. Pixels of the windows are read from the back buffer; a
// cull callback below the node records which window and render node each
// cull of it was for.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvRenderNodeData.h"
#include "render/QuvScene.h"
#include "render/QuvWindowData.h"
#include "scene/CullTargets.h"
#include "scene/QuvNode.h"
#include "scene/QuvWindowCullCallback.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Camera>
#include <osg/Texture2D>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using quvtest::kBlue;
using quvtest::kRed;
using quvtest::sameColour;

const int kRenderNodeId = 7;
// Where the views' eye is: (0, 1.82, 0) looking along -z of the scene graph.
const float kEye = 1.82f;

// Which window (-1 none) and render node (-1 a main view) one cull was for.
using Cull = std::pair<int, int>;

class CullLog : public osg::NodeCallback
{
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        if (visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR)
        {
            const QuvWindowData* window = getWindowData(visitor);
            const QuvRenderNodeData* renderNode = getRenderNodeData(visitor);
            culls.emplace_back(window ? window->id : -1, renderNode ? renderNode->id : -1);
        }
        traverse(node, visitor);
    }
    std::vector<Cull> culls;
};

class RenderLimits : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        // Window 0 the left half, window 1 the right half, both on view 0.
        engine().Window_SetPos(0, 0.0f, 1.0f, 0);
        engine().Window_SetSize(0, 0.5f, 1.0f, 0);
        window1 = engine().AddWindow(0);
        ASSERT_EQ(1, window1);
        engine().Window_SetPos(window1, 0.5f, 1.0f, 0);
        engine().Window_SetSize(window1, 0.5f, 1.0f, 0);
        for (int window : {0, window1})
            engine().Window_SetClearColor(window, 0.0f, 0.0f, 1.0f, 1.0f);

        osg::Geode* quad = quvtest::flatQuad(-0.5f, kEye - 0.5f, 0.5f, kEye + 0.5f, -5.0f, osg::Vec4(1, 0, 0, 1));
        log = new CullLog;
        quad->setCullCallback(log.get());
        id = quvtest::addModel(engine(), quad, 0, -1);
        ASSERT_GE(id, 0);
    }

    void TearDown() override
    {
        if (_reader)
            _reader->stop();
    }

    QuvNode& node() { return *context().nodes.get(id); }

    // A render-to-texture camera in scene 0 that renders the node too.
    void addRenderNode()
    {
        texture = new osg::Texture2D;
        texture->setTextureSize(64, 64);
        texture->setInternalFormat(GL_RGBA);
        camera = new osg::Camera;
        camera->setRenderOrder(osg::Camera::PRE_RENDER);
        camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
        camera->attach(osg::Camera::COLOR_BUFFER, texture.get());
        camera->setViewport(0, 0, 64, 64);
        camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        camera->setProjectionMatrixAsPerspective(45.0, 1.0, 0.1, 100.0);
        camera->setViewMatrixAsLookAt(osg::Vec3d(0, kEye, 0), osg::Vec3d(0, kEye, -5), osg::Vec3d(0, 1, 0));
        renderNode = new QuvRenderNodeData(kRenderNodeId);
        camera->setUserData(renderNode.get());
        camera->addChild(node().getTransform());
        context().scenes.get(0)->GetWorldRoot()->addChild(camera.get());
    }

    // One frame: the colours at the centres of window 0 and window 1.
    std::pair<quvtest::RGB, quvtest::RGB> frame()
    {
        if (_reader)
            _reader->stop();
        _reader = new quvtest::PixelReader({{80, 120}, {240, 120}});
        _reader->listen();
        log->culls.clear();
        quvtest::frame(engine());
        return {_reader->pixels.at(0), _reader->pixels.at(1)};
    }

    // The culls of the last frame for main views and for the render node.
    std::vector<int> mainViewWindows() const
    {
        std::vector<int> windows;
        for (const Cull& cull : log->culls)
            if (cull.second < 0)
                windows.push_back(cull.first);
        return windows;
    }
    int renderNodeCulls() const
    {
        return static_cast<int>(std::count_if(log->culls.begin(), log->culls.end(),
                                              [](const Cull& c) { return c.second == kRenderNodeId; }));
    }

    int window1 = -1;
    int id = -1;
    osg::ref_ptr<CullLog> log;
    osg::ref_ptr<osg::Camera> camera;
    osg::ref_ptr<osg::Texture2D> texture;
    osg::ref_ptr<QuvRenderNodeData> renderNode;
    osg::ref_ptr<quvtest::PixelReader> _reader;
};

TEST_F(RenderLimits, WithoutLimitsBothWindowsDrawTheNode)
{
    if (!started())
        return;
    auto [left, right] = frame();
    EXPECT_TRUE(sameColour(kRed, left));
    EXPECT_TRUE(sameColour(kRed, right));
    EXPECT_EQ((std::vector<int>{0, window1}), mainViewWindows());
}

TEST_F(RenderLimits, OncePerFrameDrawsOnlyInTheWindowCulledFirst)
{
    if (!started())
        return;
    // Bit 1 decides alone: bit 2 is not consulted.
    for (int bits : {1, 3})
    {
        node().SetRenderLimitMode(bits);
        for (int frames = 0; frames < 2; ++frames)
        {
            auto [left, right] = frame();
            EXPECT_TRUE(sameColour(kRed, left)) << bits;
            EXPECT_TRUE(sameColour(kBlue, right)) << bits;
            EXPECT_EQ(std::vector<int>{0}, mainViewWindows()) << bits;
        }
    }
    node().SetRenderLimitMode(0);
    auto [left, right] = frame();
    EXPECT_TRUE(sameColour(kRed, right));
}

TEST_F(RenderLimits, OncePerWindowDrawsInEachWindowForItsFirstCull)
{
    if (!started())
        return;
    addRenderNode();
    node().SetRenderLimitMode(2);
    auto [left, right] = frame();
    EXPECT_TRUE(sameColour(kRed, left));
    EXPECT_TRUE(sameColour(kRed, right));
    // Each window culls the node twice (the render node and the main view); one gets through.
    EXPECT_EQ(2u, log->culls.size());
}

TEST_F(RenderLimits, BitFourKeepsTheNodeOutOfMainViewsAndRenderNodesWithTheFlag)
{
    if (!started())
        return;
    addRenderNode();
    struct Case
    {
        int bits;
        bool flag;
        bool inMainViews;
        bool inRenderNode;
    };
    for (const Case& c : {Case{4, false, false, true}, Case{4, true, false, false}, Case{8, false, true, false},
                          Case{8, true, true, true}})
    {
        node().SetRenderLimitMode(c.bits);
        renderNode->mainCamera = c.flag;
        auto [left, right] = frame();
        const quvtest::RGB& expected = c.inMainViews ? kRed : kBlue;
        EXPECT_TRUE(sameColour(expected, left)) << c.bits << " " << c.flag;
        EXPECT_TRUE(sameColour(expected, right)) << c.bits << " " << c.flag;
        EXPECT_EQ(c.inMainViews ? 2u : 0u, mainViewWindows().size()) << c.bits << " " << c.flag;
        EXPECT_EQ(c.inRenderNode ? 2 : 0, renderNodeCulls()) << c.bits << " " << c.flag;
    }
}

TEST_F(RenderLimits, WindowListsChooseTheWindowsAndANewModeStartsAnEmptyList)
{
    if (!started())
        return;
    node().AddRenderToWindow(window1);
    auto [left0, right0] = frame();
    EXPECT_TRUE(sameColour(kRed, left0));
    EXPECT_TRUE(sameColour(kRed, right0));

    node().SetRenderToWindowMode(2, false);
    auto [left1, right1] = frame();
    EXPECT_TRUE(sameColour(kBlue, left1));
    EXPECT_TRUE(sameColour(kBlue, right1));

    node().AddRenderToWindow(window1);
    auto [left2, right2] = frame();
    EXPECT_TRUE(sameColour(kBlue, left2));
    EXPECT_TRUE(sameColour(kRed, right2));

    node().SetRenderToWindowMode(1, false);
    node().AddRenderToWindow(window1);
    auto [left3, right3] = frame();
    EXPECT_TRUE(sameColour(kRed, left3));
    EXPECT_TRUE(sameColour(kBlue, right3));

    node().SetRenderToWindowMode(0, false);
    auto [left4, right4] = frame();
    EXPECT_TRUE(sameColour(kRed, left4));
    EXPECT_TRUE(sameColour(kRed, right4));
}

TEST_F(RenderLimits, TheRenderNodeExceptionLetsClearRenderNodesDrawWhateverTheWindowList)
{
    if (!started())
        return;
    addRenderNode();
    node().SetRenderToWindowMode(2, true);
    frame();
    EXPECT_TRUE(mainViewWindows().empty());
    EXPECT_EQ(2, renderNodeCulls());
    renderNode->mainCamera = true;
    frame();
    EXPECT_EQ(0, renderNodeCulls());
}

TEST_F(RenderLimits, RenderNodeListsAndTheRenderNodeOnlySwitch)
{
    if (!started())
        return;
    addRenderNode();
    struct Case
    {
        int mode;
        bool only;
        bool listed;
        bool flag;
        bool inMainViews;
        bool inRenderNode;
    };
    for (const Case& c : {Case{0, true, false, false, false, true}, Case{0, true, false, true, false, false},
                          Case{2, false, false, false, true, false}, Case{2, false, true, false, true, true},
                          Case{1, false, true, false, true, false}, Case{0, false, true, false, true, true}})
    {
        node().SetRenderToRenderNodeMode(c.mode, c.only);
        if (c.listed)
            node().AddRenderToRenderNode(kRenderNodeId);
        renderNode->mainCamera = c.flag;
        auto [left, right] = frame();
        EXPECT_TRUE(sameColour(c.inMainViews ? kRed : kBlue, left)) << c.mode << " " << c.only;
        EXPECT_EQ(c.inMainViews ? 2u : 0u, mainViewWindows().size()) << c.mode << " " << c.only;
        EXPECT_EQ(c.inRenderNode ? 2 : 0, renderNodeCulls()) << c.mode << " " << c.only << " " << c.flag;
    }

    // A removed render node leaves the lists.
    node().SetRenderToRenderNodeMode(2, false);
    node().AddRenderToRenderNode(kRenderNodeId);
    QuvNode::notifyRenderNodeRemove(kRenderNodeId);
    frame();
    EXPECT_EQ(0, renderNodeCulls());
}

// The window callback of the first transform below the root that has one.
QuvWindowCullCallback* windowCallbackBelow(osg::Node* root)
{
    struct Finder : osg::NodeVisitor
    {
        Finder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Node& node) override
        {
            for (osg::Callback* c = node.getCullCallback(); c && !found; c = c->getNestedCallback())
                found = dynamic_cast<QuvWindowCullCallback*>(c);
            traverse(node);
        }
        QuvWindowCullCallback* found = nullptr;
    } finder;
    root->accept(finder);
    return finder.found;
}

TEST_F(RenderLimits, ARemovedWindowLeavesTheListsOfTheModelAndOfItsCopy)
{
    if (!started())
        return;
    osg::Group* model = new osg::Group;
    model->addChild(quvtest::flatQuad(-0.5f, kEye - 0.5f, 0.5f, kEye + 0.5f, -5.0f, osg::Vec4(0, 1, 0, 1)));
    model->getChild(0)->setName("part");
    const int owner = quvtest::addModel(engine(), model, 0, -1);
    const int part = engine().Node_GetChild(owner, "part", 0);
    ASSERT_GE(part, 0);
    QuvNode& handle = *context().nodes.get(part);
    handle.SetRenderToWindowMode(1, false);
    handle.AddRenderToWindow(window1);
    handle.AddRenderToWindow(5);

    const int copy = engine().Node_Copy(0, -1, owner);
    ASSERT_GE(copy, 0);
    QuvWindowCullCallback* original = windowCallbackBelow(context().nodes.get(owner)->getModel());
    QuvWindowCullCallback* copied = windowCallbackBelow(context().nodes.get(copy)->getModel());
    ASSERT_NE(nullptr, original);
    ASSERT_NE(nullptr, copied);
    ASSERT_NE(original, copied);
    EXPECT_EQ((std::set<int>{window1, 5}), copied->ids);

    EXPECT_TRUE(engine().Window_Remove(window1));
    EXPECT_EQ(std::set<int>{5}, original->ids);
    EXPECT_EQ(std::set<int>{5}, copied->ids);

    // A window that takes the freed id is not left out.
    EXPECT_EQ(window1, engine().AddWindow(0));
    EXPECT_EQ(std::set<int>{5}, copied->ids);
}

} // namespace
