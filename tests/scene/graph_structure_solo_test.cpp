// Graph structure through the facade: parents and children, splicing, copy
// and clone, removal of nodes and scenes.

#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "render/QuvScene.h"
#include "render/QuvUser.h"
#include "render/QuvView.h"
#include "render/QuvWindow.h"
#include "scene/QuvGroup.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <list>
#include <utility>
#include <vector>

namespace {

using quvtest::context;
using quvtest::engine;

const char* const kCycleError = "** ERROR: Recursive subgraph detected, cannot add node to parent";

std::list<int> childrenOf(int id)
{
    std::list<int> ids;
    engine().Node_GetChildList(id, ids);
    return ids;
}

std::list<int> parentsOf(int id)
{
    std::list<int> ids;
    engine().Node_GetParentList(id, ids);
    return ids;
}

osg::Group* worldOf(int scene) { return context().scenes.get(scene)->GetWorldRoot(); }

QuvTransform* transformOf(int id) { return context().nodes.get(id)->getTransform(); }

// Three groups in scene 0 chained a -> b -> c by SetParent.
struct Chain
{
    Chain()
    {
        a = engine().AddGroup(0, -1);
        b = engine().AddGroup(0, -1);
        c = engine().AddGroup(0, -1);
        engine().Node_SetParent(b, a, 0, nullptr);
        engine().Node_SetParent(c, b, 0, nullptr);
    }
    int a, b, c;
};

class GraphStructure : public ::testing::Test
{
protected:
    void SetUp() override { quvtest::drainFreeNodeIds(); }

    quvtest::ClusterScope scope;
};

TEST_F(GraphStructure, ListsHoldTheNearestEngineNodesAndStopAtTheScene)
{
    Chain g;
    EXPECT_EQ(3u, scope.cluster->added.size());
    for (const auto& entry : scope.cluster->added)
        EXPECT_EQ(1u, entry.second);
    EXPECT_EQ(std::list<int>{g.b}, childrenOf(g.a));
    EXPECT_EQ(std::list<int>{g.c}, childrenOf(g.b));
    EXPECT_TRUE(childrenOf(g.c).empty());
    EXPECT_EQ(std::list<int>{g.b}, parentsOf(g.c));
    EXPECT_EQ(std::list<int>{g.a}, parentsOf(g.b));
    EXPECT_TRUE(parentsOf(g.a).empty());

    std::list<int> prefilled{g.b};
    engine().Node_GetChildList(g.a, prefilled);
    EXPECT_EQ(std::list<int>{g.b}, prefilled);
    std::list<int> untouched{7};
    engine().Node_GetChildList(-1, untouched);
    EXPECT_EQ(std::list<int>{7}, untouched);
}

TEST_F(GraphStructure, ChildAndParentTestsFollowTheChain)
{
    Chain g;
    struct Case
    {
        int a, b;
        bool child, parent;
    };
    const Case cases[] = {
        {g.a, g.a, true, true}, {g.c, g.c, true, true},   {g.a, g.b, true, false},  {g.a, g.c, true, false},
        {g.c, g.a, false, true}, {g.b, g.a, false, true}, {g.a, 9999, false, false}, {-1, g.a, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.child, engine().Node_IsChild(c.a, c.b)) << c.a << " " << c.b;
        EXPECT_EQ(c.parent, engine().Node_IsParent(c.a, c.b)) << c.a << " " << c.b;
    }
}

TEST_F(GraphStructure, SetParentUnderADescendantIsRefusedAndChangesNothing)
{
    Chain g;
    quvtest::NotifyCapture log;
    engine().Node_SetParent(g.a, g.c, 0, nullptr);
    EXPECT_TRUE(log.hasLine(kCycleError));
    EXPECT_TRUE(worldOf(0)->containsNode(transformOf(g.a)));
    EXPECT_EQ(1u, transformOf(g.a)->getNumParents());
    EXPECT_TRUE(childrenOf(g.c).empty());
    EXPECT_EQ(std::list<int>{g.b}, childrenOf(g.a));
}

TEST_F(GraphStructure, SetParentWithAnUnknownSceneIndexDoesNothing)
{
    Chain g;
    int loose = engine().AddGroup(0, -1);
    engine().Node_SetParent(loose, g.a, 99, nullptr);
    engine().Node_SetParent(loose, -1, 99, nullptr);
    EXPECT_TRUE(worldOf(0)->containsNode(transformOf(loose)));
    EXPECT_EQ(std::list<int>{g.b}, childrenOf(g.a));
}

TEST_F(GraphStructure, ParentMembersMoveAddAndRemoveParents)
{
    Chain g;
    int other = engine().AddScene();
    engine().Node_SetParent(g.c, -1, other, nullptr);
    EXPECT_TRUE(worldOf(other)->containsNode(transformOf(g.c)));
    EXPECT_TRUE(childrenOf(g.b).empty());

    engine().Node_AddParent(g.c, g.b, 0, nullptr);
    engine().Node_AddParent(g.c, -1, 0, nullptr);
    EXPECT_EQ(3u, transformOf(g.c)->getNumParents());
    EXPECT_EQ(std::list<int>{g.c}, childrenOf(g.b));

    engine().Node_RemoveParent(g.c, g.b, 0);
    engine().Node_RemoveParent(g.c, -1, other);
    EXPECT_EQ(1u, transformOf(g.c)->getNumParents());
    EXPECT_TRUE(worldOf(0)->containsNode(transformOf(g.c)));

    engine().Node_ClearParents(g.c);
    EXPECT_EQ(0u, transformOf(g.c)->getNumParents());
}

TEST_F(GraphStructure, SplicedGroupsShowInTheNextChildList)
{
    auto* root = new osg::Group;
    root->setName("root");
    auto* inner = new osg::Group;
    inner->setName("inner");
    root->addChild(inner);
    inner->addChild(quvtest::unitCube("leaf"));
    int model = quvtest::addModel(root);

    int above = engine().Node_InsertGroupAbove(model, "inner");
    ASSERT_GE(above, 0);
    EXPECT_EQ(11, engine().Node_GetType(above));
    EXPECT_EQ(std::list<int>{above}, childrenOf(model));
    EXPECT_EQ(std::list<int>{model}, parentsOf(above));

    int below = engine().Node_InsertGroupBelow(model, "inner");
    ASSERT_GE(below, 0);
    EXPECT_EQ(std::list<int>{below}, childrenOf(above));
    auto* belowGroup = static_cast<QuvGroup*>(context().nodes.get(below))->getGroup();
    ASSERT_EQ(1u, belowGroup->getNumChildren());
    EXPECT_EQ("leaf", belowGroup->getChild(0)->getName());
    EXPECT_EQ(1u, inner->getNumChildren());

    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().Node_InsertGroupBelow(model, "leaf"));
    EXPECT_TRUE(log.hasLine("** ERROR: Could not find child with name 'leaf'"));
    EXPECT_EQ(-1, engine().Node_InsertGroupAbove(model, "missing"));
    EXPECT_TRUE(log.hasLine("** ERROR: Could not find child with name 'missing'"));
    log.clear();
    EXPECT_EQ(-1, engine().Node_InsertGroupAbove(model, ""));
    EXPECT_EQ(-1, engine().Node_InsertGroupBelow(9999, "inner"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GraphStructure, CopyCopiesTheSubtreeAndCloneSharesIt)
{
    int group = engine().AddGroup(0, -1);
    int child = engine().AddGroup(0, group);
    osg::Group* original = static_cast<QuvGroup*>(context().nodes.get(group))->getGroup();

    int copy = engine().Node_Copy(0, -1, group);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(11, engine().Node_GetType(copy));
    osg::Group* copied = static_cast<QuvGroup*>(context().nodes.get(copy))->getGroup();
    EXPECT_NE(original, copied);
    ASSERT_EQ(1u, copied->getNumChildren());
    EXPECT_NE(original->getChild(0), copied->getChild(0));
    EXPECT_TRUE(childrenOf(copy).empty()); // the copy answers for no engine node

    int clone = engine().Node_Clone(0, -1, group);
    ASSERT_GE(clone, 0);
    int added = engine().AddGroup(0, clone);
    EXPECT_EQ((std::list<int>{child, added}), childrenOf(group));
    EXPECT_EQ((std::list<int>{child, added}), childrenOf(clone));

    quvtest::NotifyCapture log;
    int user = engine().User_Add("Copied", 0);
    EXPECT_EQ(-1, engine().Node_Copy(0, -1, user));
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to copy node"));
    EXPECT_EQ(-1, engine().Node_Clone(0, -1, user));
    EXPECT_TRUE(log.hasLine("** ERROR: Failed to clone node"));
    EXPECT_EQ(-1, engine().Node_Copy(99, -1, group));
    EXPECT_EQ(-1, engine().Node_Copy(0, -1, 9999));
}

// Records the REMOVE_EVENTs it hears.
class RemoveRecorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override { ids.push_back(event.getId()); }
    std::vector<int> ids;
};

TEST_F(GraphStructure, RemovingWithChildrenRemovesChildrenFirstAndFreesTheIds)
{
    Chain g;
    int sibling = engine().AddGroup(0, g.a);
    osg::ref_ptr<RemoveRecorder> events = new RemoveRecorder;
    QuvEventManager::get().addHandler(REMOVE_EVENT, events.get(), 0);
    scope.cluster->removed.clear();

    EXPECT_TRUE(engine().Node_Remove(g.a, true));
    QuvEventManager::get().removeHandler(events.get());
    const std::vector<std::pair<unsigned, unsigned>> expected = {{unsigned(g.c), 1u},
                                                                 {unsigned(g.b), 1u},
                                                                 {unsigned(sibling), 1u},
                                                                 {unsigned(g.a), 1u}};
    EXPECT_EQ(expected, scope.cluster->removed);
    EXPECT_EQ((std::vector<int>{g.c, g.b, sibling, g.a}), events->ids);
    for (int id : {g.a, g.b, g.c, sibling})
        EXPECT_FALSE(context().nodes.valid(id));
    EXPECT_FALSE(engine().Node_Remove(g.a, true));

    EXPECT_EQ(g.c, engine().AddGroup(0, -1));
    EXPECT_EQ(g.b, engine().AddGroup(0, -1));
    EXPECT_EQ(sibling, engine().AddGroup(0, -1));
    EXPECT_EQ(g.a, engine().AddGroup(0, -1));
}

TEST_F(GraphStructure, RemovingWithoutChildrenLeavesTheChildIdsValid)
{
    Chain g;
    EXPECT_TRUE(engine().Node_Remove(g.a, false));
    EXPECT_FALSE(context().nodes.valid(g.a));
    EXPECT_TRUE(context().nodes.valid(g.b));
    EXPECT_TRUE(context().nodes.valid(g.c));
    EXPECT_EQ(std::list<int>{g.c}, childrenOf(g.b));
}

TEST_F(GraphStructure, RemovingTheMainUserLeavesNoMainUser)
{
    const int previous = context().mainUser;
    const int user = engine().User_Add("Removed", 0);
    context().mainUser = user;
    EXPECT_TRUE(engine().Node_Remove(user, false));
    EXPECT_EQ(-1, context().mainUser);
    context().mainUser = previous;
}

// The least GUI canvas: a node of kind 19.
class CanvasNode : public QuvChild
{
public:
    int GetType() const override { return 19; }
};

TEST_F(GraphStructure, RemovingTheDefaultCanvasLeavesTheWindowsWithout)
{
    osg::ref_ptr<CanvasNode> canvas = new CanvasNode;
    canvas->setModel(new osg::Group);
    const int id = engine().AddNode(canvas.get(), 0, -1);
    QuvWindow* window = context().windows.get(0);
    window->SetDefaultCanvas(id);
    const int onCanvas = engine().AddGroup(0, -7);
    EXPECT_EQ(std::list<int>{onCanvas}, childrenOf(id));
    EXPECT_TRUE(engine().Node_Remove(id, true));
    EXPECT_EQ(-1, window->GetDefaultCanvas());
    EXPECT_FALSE(context().nodes.valid(onCanvas));
}

TEST_F(GraphStructure, RemovingAScenePointsItsViewsAtSceneZero)
{
    quvtest::NotifyCapture log;
    EXPECT_FALSE(engine().Scene_Remove(0));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot delete main scene"));
    EXPECT_FALSE(engine().Scene_Remove(9999));

    const int scene = engine().AddScene();
    const int other = engine().AddScene();
    const int both = engine().AddView(scene);
    const int right = engine().AddView(other);
    QuvView* rightView = context().views.get(right);
    rightView->SetScene(context().scenes.get(scene), 2);
    const int node = engine().AddGroup(scene, -1);

    scope.cluster->removed.clear();
    EXPECT_TRUE(engine().Scene_Remove(scene));
    EXPECT_FALSE(context().scenes.valid(scene));
    EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{unsigned(scene), 4u}}), scope.cluster->removed);
    QuvScene* main = context().scenes.get(0);
    EXPECT_EQ(main, context().views.get(both)->getLeftScene());
    EXPECT_EQ(main, context().views.get(both)->getRightScene());
    EXPECT_EQ(context().scenes.get(other), rightView->getLeftScene());
    EXPECT_EQ(main, rightView->getRightScene());
    EXPECT_TRUE(context().nodes.valid(node));
}

TEST_F(GraphStructure, ScenesMarkTheirGroupsAndListTheirNodes)
{
    const int scene = engine().AddScene();
    QuvScene* object = context().scenes.get(scene);
    EXPECT_EQ("QuvScene_Root", object->GetSceneRoot()->getName());
    EXPECT_EQ("QuvScene_World", object->GetWorldRoot()->getName());
    EXPECT_EQ(object->GetSceneRoot()->getUserData(), object->GetWorldRoot()->getUserData());
    EXPECT_EQ(nullptr, object->GetScreenRoot());

    const int world = engine().AddGroup(scene, -1);
    quvtest::NotifyCapture log(osg::INFO);
    const int screen = engine().AddGroup(scene, -3);
    const int screenToo = engine().AddGroup(scene, -3);
    EXPECT_EQ(1, log.countLine("** INFO: Created screen node for scene"));
    ASSERT_NE(nullptr, object->GetScreenRoot());
    EXPECT_EQ(object->GetSceneRoot()->getUserData(), object->GetScreenRoot()->getUserData());
    EXPECT_EQ(1, context().nodes.get(screen)->GetOrthoMode());

    std::list<int> worldIds, screenIds;
    engine().Scene_GetNodeList(scene, -1, worldIds, false);
    engine().Scene_GetNodeList(scene, -3, screenIds, false);
    EXPECT_EQ(std::list<int>{world}, worldIds);
    EXPECT_EQ((std::list<int>{screen, screenToo}), screenIds);
}

TEST_F(GraphStructure, WindowLayersAreMadeOnFirstUse)
{
    quvtest::NotifyCapture log(osg::INFO);
    const int overlay = engine().AddGroup(0, -4);
    engine().AddGroup(0, -4);
    const int world = engine().AddGroup(0, -5);
    const int renderNodes = engine().AddGroup(0, -6);
    EXPECT_EQ(1, log.countLine("** INFO: Created overlay node for window"));
    EXPECT_EQ(1, log.countLine("** INFO: Created world node for window"));
    EXPECT_EQ(1, log.countLine("** INFO: Created render node scene node for window"));
    QuvWindow* window = context().windows.get(0);
    EXPECT_TRUE(window->GetLayer(-4)->containsNode(transformOf(overlay)));
    EXPECT_TRUE(window->GetLayer(-5)->containsNode(transformOf(world)));
    EXPECT_TRUE(window->GetLayer(-6)->containsNode(transformOf(renderNodes)));
    engine().Node_RemoveParent(overlay, -4, 0);
    EXPECT_FALSE(window->GetLayer(-4)->containsNode(transformOf(overlay)));
    EXPECT_EQ(-1, engine().AddGroup(7, -4));
}

} // namespace
