// The scene's fixed graph: visibility of world, screen layer and root,
// update once per frame, the screen layer's cameras, fog, modes and render
// nodes.

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "effects/builtin/FogAttribute.h"
#include "render/QuvRenderNode.h"
#include "render/QuvScene.h"
#include "render/QuvSceneData.h"
#include "scene/NodeQueries.h"
#include "scene/QuvGroup.h"

#include <osg/Camera>
#include <osg/FrameStamp>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

class SceneTest : public ::testing::Test
{
protected:
    void TearDown() override { QuvGlobalState::get().options = nullptr; }

    osg::Group* root() { return scene->GetSceneRoot(); }
    osg::Group* world() { return scene->GetWorldRoot(); }
    osg::Camera* screen() { return dynamic_cast<osg::Camera*>(scene->GetScreenRoot()); }
    osg::Camera* screenRight()
    {
        for (unsigned i = 0; i < root()->getNumChildren(); ++i)
            if (root()->getChild(i)->getName() == "QuvScene_ScreenRight")
                return dynamic_cast<osg::Camera*>(root()->getChild(i));
        return nullptr;
    }
    int worldCount()
    {
        int count = 0;
        for (unsigned i = 0; i < root()->getNumChildren(); ++i)
            count += root()->getChild(i) == world();
        return count;
    }
    bool worldAttachedFirst() { return root()->getNumChildren() > 0 && root()->getChild(0) == world(); }

    // An engine group node with the id, not yet in a scene.
    osg::ref_ptr<QuvGroup> node(int id)
    {
        osg::ref_ptr<QuvGroup> n = new QuvGroup;
        addChildWithoutCycle(n->getModel(), n->getTransform());
        n->SetID(id);
        return n;
    }

    osg::ref_ptr<QuvScene> scene = new QuvScene;
};

// --- Visibility ---

TEST_F(SceneTest, WorldVisibility)
{
    struct Step
    {
        int value;
        bool apply;
        bool attached; // the world under the root afterwards
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"toggle twice", {{-1, true, false}, {-1, true, true}}},
        {"hide then show", {{0, true, false}, {1, true, true}}},
        {"window hides a visible world", {{0, false, false}, {1, false, true}}},
        {"window cannot undo a scene hide", {{0, true, false}, {1, false, false}}},
        {"window hide after scene hide changes nothing", {{0, true, false}, {0, false, false}}},
        {"window toggle counts as show", {{0, false, false}, {-1, false, true}}},
        {"show twice", {{1, true, true}, {1, true, true}}},
    };
    for (const Case& c : cases)
    {
        scene = new QuvScene;
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps)
        {
            scene->Visible(step.value, -1, step.apply);
            EXPECT_EQ(step.attached ? 1 : 0, worldCount());
            if (step.attached)
            {
                EXPECT_TRUE(worldAttachedFirst());
            }
        }
    }
}

TEST_F(SceneTest, WorldGoesBackToIndexZeroBeforeLaterChildren)
{
    scene->InitOrtho();
    scene->Visible(-1, -1, true);
    scene->Visible(-1, -1, true);
    EXPECT_TRUE(worldAttachedFirst());
    EXPECT_EQ(1, worldCount());
}

TEST_F(SceneTest, ScreenVisibility)
{
    scene->Visible(0, -3, true); // no screen layer yet: only the flag changes
    EXPECT_EQ(nullptr, scene->GetScreenRoot());
    scene->InitOrtho();
    EXPECT_EQ(0u, screen()->getNodeMask());
    EXPECT_EQ(0u, screenRight()->getNodeMask());
    scene->Visible(1, -3, false); // the scene's hide wins over a window's show
    EXPECT_EQ(0u, screen()->getNodeMask());
    scene->Visible(-1, -3, true);
    EXPECT_EQ(0xFFFFFFCDu, screen()->getNodeMask());
    EXPECT_EQ(0x10u, screenRight()->getNodeMask());
    scene->Visible(0, -3, false);
    EXPECT_EQ(0u, screen()->getNodeMask());
    EXPECT_EQ(0u, screenRight()->getNodeMask());
    scene->Visible(1, -3, false);
    EXPECT_EQ(0xFFFFFFCDu, screen()->getNodeMask());
}

TEST_F(SceneTest, OtherParentCodesSwitchTheRootWhateverApplySays)
{
    scene->Visible(-1, 5, false);
    EXPECT_EQ(0u, root()->getNodeMask());
    scene->Visible(-1, 5, true);
    EXPECT_EQ(0xFFFFFFFFu, root()->getNodeMask());
    scene->Visible(0, -2, false);
    EXPECT_EQ(0u, root()->getNodeMask());
    scene->Visible(7, 0, true);
    EXPECT_EQ(0xFFFFFFFFu, root()->getNodeMask());
}

// --- Update once per frame ---

TEST_F(SceneTest, WorldReachedTwiceInOneFrameUpdatesOnce)
{
    struct Counter : osg::NodeCallback
    {
        void operator()(osg::Node* node, osg::NodeVisitor* nv) override
        {
            ++calls;
            traverse(node, nv);
        }
        int calls = 0;
    };
    osg::ref_ptr<Counter> counter = new Counter;
    osg::ref_ptr<osg::Group> content = new osg::Group;
    content->setUpdateCallback(counter.get());
    world()->addChild(content.get());

    osg::ref_ptr<osgUtil::UpdateVisitor> update = new osgUtil::UpdateVisitor;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    update->setFrameStamp(stamp.get());
    for (int frame = 1; frame <= 3; ++frame)
    {
        stamp->setFrameNumber(frame);
        root()->accept(*update);
        scene->Update(*update);
        scene->Update(*update);
    }
    EXPECT_EQ(3, counter->calls);

    // Detached, the world is still reached through Update.
    scene->Visible(0, -1, true);
    stamp->setFrameNumber(4);
    scene->Update(*update);
    EXPECT_EQ(4, counter->calls);
}

TEST_F(SceneTest, OtherVisitorsTraverseEveryTime)
{
    struct Counter : osg::NodeVisitor
    {
        Counter() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Group& group) override
        {
            if (group.getName() == "leaf")
                ++calls;
            traverse(group);
        }
        int calls = 0;
    } counter;
    osg::ref_ptr<osg::Group> leaf = new osg::Group;
    leaf->setName("leaf");
    world()->addChild(leaf.get());
    scene->Update(counter);
    scene->Update(counter);
    EXPECT_EQ(4, counter.calls);
}

// --- Screen layer ---

TEST_F(SceneTest, ScreenLayerCamerasAndProfilerNames)
{
    struct Case
    {
        int id;
        std::string profilerName;
    };
    for (const Case& c : {Case{0, "MainScene.Screen"}, Case{3, "Scene3.Screen"}})
    {
        scene = new QuvScene;
        scene->SetID(c.id);
        scene->InitOrtho();
        scene->InitOrtho();
        SCOPED_TRACE(c.id);
        ASSERT_NE(nullptr, screen());
        ASSERT_NE(nullptr, screenRight());
        EXPECT_EQ(3u, root()->getNumChildren()); // world, screen, right screen
        EXPECT_EQ("QuvScene_Screen", screen()->getName());
        std::string name;
        EXPECT_TRUE(screen()->getUserValue("quv.profiler.name", name));
        EXPECT_EQ(c.profilerName, name);
        EXPECT_TRUE(screenRight()->getUserValue("quv.profiler.name", name));
        EXPECT_EQ(c.profilerName, name);
        EXPECT_EQ(screen()->getStateSet(), screenRight()->getStateSet());
        EXPECT_EQ(0xFFFFFFCDu, screen()->getNodeMask());
        EXPECT_EQ(0x10u, screenRight()->getNodeMask());
        EXPECT_TRUE(screen()->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 1280, 0, 1024));
        auto* data = dynamic_cast<QuvSceneData*>(screen()->getUserData());
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(c.id, data->id);
    }
}

TEST_F(SceneTest, WithoutStereoHUDTheRightCameraStaysDetachedButGetsNodes)
{
    QuvGlobalState::get().options = new QuvOptions;
    QuvGlobalState::get().options->set("quv.stereoHUD", "0");
    osg::ref_ptr<QuvGroup> n = node(1);
    scene->AddNode(n.get(), -3);
    EXPECT_EQ(nullptr, screenRight());
    ASSERT_NE(nullptr, screen());
    EXPECT_EQ(1u, screen()->getNumChildren());
    osg::Node* transform = screen()->getChild(0);
    ASSERT_EQ(2u, transform->getNumParents());
    EXPECT_EQ("QuvScene_ScreenRight", transform->getParent(1)->getName());
}

TEST_F(SceneTest, RotateOrthoTurnsInTheScreenPlane)
{
    scene->RotateOrtho(); // no screen layer yet: nothing
    scene->InitOrtho();
    scene->RotateOrtho();
    const osg::Matrixd expected = osg::Matrixd::ortho2D(0, 1280, 0, 1024) *
                                  osg::Matrixd::rotate(1.5707963705062866, 0, 0, 1) *
                                  osg::Matrixd::translate(0, 0, 0.1);
    for (osg::Camera* camera : {screen(), screenRight()})
    {
        const osg::Matrixd& p = camera->getProjectionMatrix();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(expected(r, c), p(r, c), 1e-12) << r << "," << c;
        // The turn keeps depth apart from x and y.
        EXPECT_NEAR(0.0, p(0, 2), 1e-12);
        EXPECT_NEAR(0.0, p(1, 2), 1e-12);
    }
}

// --- Nodes ---

TEST_F(SceneTest, NodeListsOfWorldAndScreenLayer)
{
    osg::ref_ptr<QuvGroup> inWorld = node(1);
    osg::ref_ptr<QuvGroup> onScreen = node(2);
    std::list<int> ids;
    scene->GetNodeList(5, ids, true);
    EXPECT_TRUE(ids.empty());
    scene->AddNode(inWorld.get(), -1);
    scene->AddNode(onScreen.get(), -3);
    EXPECT_EQ(0, inWorld->GetOrthoMode());
    EXPECT_EQ(1, onScreen->GetOrthoMode());
    scene->GetNodeList(5, ids, true);
    EXPECT_EQ(std::list<int>{2}, ids);
    ids.clear();
    scene->GetNodeList(-1, ids, true);
    EXPECT_EQ(std::list<int>{1}, ids);
}

TEST_F(SceneTest, RenderNodesWithAutoCullLandAfterTheOthers)
{
    osg::ref_ptr<QuvRenderNode> autoA = new QuvRenderNode;
    osg::ref_ptr<QuvRenderNode> plainB = new QuvRenderNode;
    osg::ref_ptr<QuvRenderNode> autoC = new QuvRenderNode;
    osg::ref_ptr<QuvRenderNode> plainD = new QuvRenderNode;
    autoA->SetAutoCullMode(true);
    autoC->SetAutoCullMode(true);
    scene->SetID(2);
    for (QuvRenderNode* n : {autoA.get(), plainB.get(), autoC.get(), plainD.get()})
        scene->AddNode(n, -3);
    osg::Group* group = nullptr;
    for (unsigned i = 0; i < root()->getNumChildren(); ++i)
        if (root()->getChild(i)->getName() == "QuvScene_RenderNodes")
            group = root()->getChild(i)->asGroup();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(nullptr, scene->GetScreenRoot());
    ASSERT_EQ(4u, group->getNumChildren());
    EXPECT_EQ(plainD->getTransform(), group->getChild(0));
    EXPECT_EQ(plainB->getTransform(), group->getChild(1));
    EXPECT_EQ(autoA->getTransform(), group->getChild(2));
    EXPECT_EQ(autoC->getTransform(), group->getChild(3));
    EXPECT_EQ(world(), autoA->GetScene());
    EXPECT_EQ(2, dynamic_cast<QuvSceneData*>(group->getUserData())->id);
    scene->RemoveNode(autoA.get(), -1);
    EXPECT_EQ(3u, group->getNumChildren());
}

// --- Fog and modes ---

TEST_F(SceneTest, FogOffKeepsItsValues)
{
    scene->SetFogColor(0.1f, 0.2f, 0.3f, 1.0f); // before any SetFog
    scene->SetFog(GL_LINEAR, 5, 50, 0.5f);
    osg::StateSet* state = world()->getStateSet();
    auto* fog = dynamic_cast<quvfx::FogAttribute*>(state->getAttribute(osg::StateAttribute::FOG));
    ASSERT_NE(nullptr, fog);
    EXPECT_EQ(osg::Fog::LINEAR, fog->getMode());
    EXPECT_EQ(osg::StateAttribute::ON, state->getMode(GL_FOG));
    scene->SetFog(0, 1, 2, 3);
    EXPECT_EQ(osg::StateAttribute::OFF, state->getMode(GL_FOG));
    EXPECT_EQ(fog, state->getAttribute(osg::StateAttribute::FOG));
    EXPECT_FLOAT_EQ(5, fog->getStart());
    EXPECT_FLOAT_EQ(50, fog->getEnd());
    EXPECT_FLOAT_EQ(0.5f, fog->getDensity());
    EXPECT_EQ(osg::Fog::LINEAR, fog->getMode());
    EXPECT_EQ(osg::Vec4(0.1f, 0.2f, 0.3f, 1.0f), fog->getColor());
}

TEST_F(SceneTest, PlainFogBecomesTheEngineFog)
{
    osg::ref_ptr<osg::Fog> plain = new osg::Fog;
    plain->setMode(osg::Fog::LINEAR);
    plain->setEnd(50);
    world()->getOrCreateStateSet()->setAttribute(plain.get());
    quvfx::FogAttribute* fog = getOrCreateFogAttribute(world()->getStateSet());
    EXPECT_EQ(osg::Fog::LINEAR, fog->getMode());
    EXPECT_FLOAT_EQ(50, fog->getEnd());
    EXPECT_EQ(fog, getOrCreateFogAttribute(world()->getStateSet()));
}

TEST_F(SceneTest, SetModeTargetsByParentCode)
{
    struct Case
    {
        int parent;
        const char* target;
    };
    for (const Case& c : {Case{-1, "QuvScene_World"}, Case{5, "QuvScene_Root"}, Case{-3, "QuvScene_Screen"}})
    {
        scene = new QuvScene;
        scene->SetMode(GL_BLEND, true, -1, c.parent);
        osg::Node* target = std::string(c.target) == "QuvScene_World"  ? world()
                            : std::string(c.target) == "QuvScene_Root" ? static_cast<osg::Node*>(root())
                                                                       : screen();
        SCOPED_TRACE(c.target);
        ASSERT_NE(nullptr, target);
        ASSERT_NE(nullptr, target->getStateSet());
        EXPECT_EQ(osg::StateAttribute::ON, target->getStateSet()->getMode(GL_BLEND));
        scene->SetMode(GL_BLEND, false, 0, c.parent);
        EXPECT_EQ(osg::StateAttribute::OFF, target->getStateSet()->getMode(GL_BLEND));
    }
    ASSERT_NE(nullptr, screenRight());
    EXPECT_EQ(screen()->getStateSet(), screenRight()->getStateSet());
}

} // namespace
