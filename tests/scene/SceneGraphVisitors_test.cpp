// The scene-graph visitors of the node code: name and id lookups, node id
// lists, the viewport above a node, cleaned copies, bounding boxes and the
// pseudo-mode switches.

#include "render/QuvSceneData.h"
#include "render/quvosg/DisableComputeNearFarCallback.h"
#include "render/quvosg/MonoView.h"
#include "scene/ComputeBBVisitor.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/FindQuvaneNodeVisitor.h"
#include "scene/FindViewportVisitor.h"
#include "scene/GetQuvaneNodeListVisitor.h"
#include "scene/GetTextureVisitor.h"
#include "scene/NodeQueries.h"
#include "scene/PostCopyVisitor.h"
#include "scene/PseudoModeVisitors.h"
#include "scene/QuvFindAllChildren.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvTransform.h"
#include "tests/support/NotifyCapture.h"

#include <osg/AnimationPath>
#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Sequence>
#include <osg/Texture2D>
#include <osgParticle/ModularEmitter>
#include <osgParticle/ParticleSystem>
#include <osgParticle/ParticleSystemUpdater>

#include <gtest/gtest.h>

#include <list>

namespace {

osg::Group* named(osg::Group* group, const std::string& name)
{
    group->setName(name);
    return group;
}

// An engine node's transform: a QuvTransform carrying the node id record.
osg::ref_ptr<QuvTransform> engineNode(int id, const std::string& name = "")
{
    osg::ref_ptr<QuvTransform> transform = new QuvTransform;
    transform->setUserData(new QuvNodeData(id, QuvNodeData::TARGET));
    transform->setName(name);
    return transform;
}

osg::Geode* cubeGeode(const std::string& name, float half = 0.5f)
{
    auto* vertices = new osg::Vec3Array;
    for (int corner = 0; corner < 8; ++corner)
        vertices->push_back(osg::Vec3((corner & 1) ? half : -half, (corner & 2) ? half : -half,
                                      (corner & 4) ? half : -half));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, 8));
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(geometry);
    return geode;
}

TEST(NamedLookups, UpperMatchesWinAndKindsFilter)
{
    osg::ref_ptr<osg::Group> root = named(new osg::Group, "root");
    osg::Group* upper = named(new osg::Group, "part");
    osg::Group* lower = named(new osg::Group, "part");
    root->addChild(upper);
    upper->addChild(lower);
    EXPECT_EQ(upper, findNamedNode(root.get(), "part"));
    EXPECT_EQ(root.get(), findNamedNode(root.get(), ""));
    EXPECT_EQ(nullptr, findNamedNode(root.get(), "none"));
    EXPECT_EQ(nullptr, findNamedNode(nullptr, "part"));

    // A geode carries the name higher up; the transform deeper is found.
    osg::Geode* geode = cubeGeode("joint");
    root->addChild(geode);
    auto* transform = new osg::MatrixTransform;
    transform->setName("joint");
    lower->addChild(transform);
    EXPECT_EQ(transform, findNamedTransform(root.get(), "joint"));
    EXPECT_EQ(nullptr, findNamedTransform(root.get(), "root"));
    EXPECT_EQ(nullptr, findNamedTransform(root.get(), ""));
    EXPECT_EQ(transform, findNamedTransform(transform, ""));
}

TEST(NamedLookups, EngineNodeIdsNeedTheRecordAndExcludeTheRoot)
{
    osg::ref_ptr<QuvTransform> root = engineNode(1, "handle");
    osg::ref_ptr<osg::Group> plain = named(new osg::Group, "handle");
    root->addChild(plain.get());
    EXPECT_EQ(-1, findNamedQuvaneNodeId(root.get(), "handle")); // the root itself is excluded
    plain->addChild(engineNode(7, "other").get());
    EXPECT_EQ(-1, findNamedQuvaneNodeId(root.get(), "handle"));
    plain->addChild(engineNode(9, "handle").get());
    EXPECT_EQ(9, findNamedQuvaneNodeId(root.get(), "handle"));
    EXPECT_EQ(-1, findNamedQuvaneNodeId(nullptr, "handle"));
}

// scene root (QuvSceneData) -> a(1) -> group -> b(2) -> c(3); a also holds
// another scene's root, which holds d(4).
struct EngineGraph
{
    EngineGraph()
    {
        scene = new osg::Group;
        scene->setUserData(new QuvSceneData(0));
        a = engineNode(1);
        b = engineNode(2);
        c = engineNode(3);
        d = engineNode(4);
        scene->addChild(a.get());
        auto* group = new osg::Group;
        a->addChild(group);
        group->addChild(b.get());
        b->addChild(c.get());
        auto* nested = new osg::Group;
        nested->setUserData(new QuvSceneData(1));
        nested->addChild(d.get());
        a->addChild(nested);
    }
    osg::ref_ptr<osg::Group> scene;
    osg::ref_ptr<QuvTransform> a, b, c, d;
};

TEST(EngineNodeLists, FirstLevelStopsAtEngineNodesAndScenes)
{
    EngineGraph g;
    std::list<int> ids;
    getNodeIdList(g.a.get(), false, ids);
    EXPECT_EQ(std::list<int>{2}, ids);
    ids.clear();
    getNodeIdList(g.a.get(), true, ids);
    EXPECT_EQ((std::list<int>{2, 3, 4}), ids);
    ids = {3};
    getNodeIdList(g.a.get(), true, ids);
    EXPECT_EQ((std::list<int>{3, 2, 4}), ids);

    std::list<int> leafless{5};
    getNodeIdList(g.c.get(), true, leafless);
    EXPECT_EQ(std::list<int>{5}, leafless);

    std::list<int> parents;
    getParentNodeIdList(g.c.get(), false, parents);
    EXPECT_EQ(std::list<int>{2}, parents);
    parents.clear();
    getParentNodeIdList(g.c.get(), true, parents);
    EXPECT_EQ((std::list<int>{2, 1}), parents);
}

TEST(EngineNodeLists, ChildAndParentTestsIncludeTheRoot)
{
    EngineGraph g;
    EXPECT_TRUE(isNodeChild(g.a.get(), 1));
    EXPECT_TRUE(isNodeChild(g.a.get(), 3));
    EXPECT_TRUE(isNodeChild(g.a.get(), 4));
    EXPECT_FALSE(isNodeChild(g.c.get(), 1));
    EXPECT_TRUE(isNodeParent(g.c.get(), 3));
    EXPECT_TRUE(isNodeParent(g.c.get(), 1));
    EXPECT_FALSE(isNodeParent(g.a.get(), 2));
    EXPECT_FALSE(isNodeChild(nullptr, 1));
}

TEST(EngineNodeLists, AllChildrenComeChildrenFirstOnceAndNotFromScenes)
{
    EngineGraph g;
    g.b->addChild(g.c.get()); // c twice under b
    std::list<int> ids;
    QuvFindAllChildren collect(ids);
    g.a->accept(collect);
    EXPECT_EQ((std::list<int>{3, 2, 1}), ids);
}

TEST(EngineNodeLists, PathsMapBackToTheLastEngineNodeOfTheMask)
{
    EngineGraph g;
    osg::NodePath path = {g.scene.get(), g.a.get(), g.a->getChild(0), g.b.get()};
    EXPECT_EQ(2, findNodeIdInPath(path, 1));
    EXPECT_EQ(-1, findNodeIdInPath(path, 0));
    static_cast<QuvNodeData*>(g.b->getUserData())->flags = 0;
    EXPECT_EQ(1, findNodeIdInPath(path, 1));
    EXPECT_EQ(-1, findNodeIdInPath(osg::NodePath{g.scene.get()}, 1));
}

TEST(Viewports, TheNearestCameraWithAViewportAnswers)
{
    osg::ref_ptr<osg::Camera> outer = new osg::Camera;
    outer->setViewport(10, 20, 300, 200);
    auto* inner = new osg::Camera; // no viewport: passed through
    outer->addChild(inner);
    auto* leaf = new osg::Group;
    inner->addChild(leaf);
    osg::ref_ptr<osg::Viewport> target = new osg::Viewport;
    EXPECT_TRUE(containsViewport(leaf, *target));
    EXPECT_EQ(10, target->x());
    EXPECT_EQ(300, target->width());

    quvosg::setMonoViewportSize(outer.get(), 150, 100);
    EXPECT_TRUE(containsViewport(leaf, *target));
    EXPECT_EQ(150, target->width());
    EXPECT_EQ(100, target->height());
    EXPECT_EQ(20, target->y());

    osg::ref_ptr<osg::Group> alone = new osg::Group;
    EXPECT_FALSE(containsViewport(alone.get(), *target));
}

TEST(CleanCopies, DeepCopiesLoseEngineRecordsAndSharedObjectsKeepThem)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<QuvTransform> node = engineNode(5);
    root->addChild(node.get());
    osg::Geode* geode = cubeGeode("mesh");
    geode->getDrawable(0)->setUserData(new QuvNodeData(6, 1));
    node->addChild(geode);

    osg::ref_ptr<osg::Node> copy = cloneSceneGraph(root.get(), osg::CopyOp(0x7ffff81fu));
    auto* copiedNode = copy->asGroup()->getChild(0);
    EXPECT_EQ(nullptr, copiedNode->getUserData());
    EXPECT_EQ(nullptr, copiedNode->asGroup()->getChild(0)->asGeode()->getDrawable(0)->getUserData());
    EXPECT_NE(nullptr, node->getUserData());

    // Nodes copied, drawables and user data shared: the drawables keep their
    // records and the source keeps its node record.
    osg::ref_ptr<osg::Node> shallow =
        cloneSceneGraph(root.get(), osg::CopyOp(osg::CopyOp::DEEP_COPY_NODES));
    auto* shallowNode = shallow->asGroup()->getChild(0);
    EXPECT_EQ(nullptr, shallowNode->getUserData());
    EXPECT_NE(nullptr, node->getUserData());
    EXPECT_NE(nullptr, shallowNode->asGroup()->getChild(0)->asGeode()->getDrawable(0)->getUserData());
    EXPECT_EQ(nullptr, cloneSceneGraph(nullptr, osg::CopyOp()));
}

TEST(BoundingBoxes, FramesAndModes)
{
    osg::ref_ptr<osg::MatrixTransform> scaled = new osg::MatrixTransform(osg::Matrixd::scale(2.0, 2.0, 2.0));
    scaled->addChild(cubeGeode("cube"));
    osg::BoundingBox box = computeBoundingBox(scaled.get(), "", 4, osg::Matrixd(), 0);
    EXPECT_FLOAT_EQ(-1.0f, box.xMin());
    EXPECT_FLOAT_EQ(1.0f, box.zMax());
    box = computeBoundingBox(scaled.get(), "", 4, osg::Matrixd(), 1);
    EXPECT_FLOAT_EQ(-0.5f, box.xMin());
    box = computeBoundingBox(scaled.get(), "", 0, osg::Matrixd::translate(10, 0, 0), 0);
    EXPECT_FLOAT_EQ(9.0f, box.xMin());

    // An absolute transform's matrix is multiplied in like any other, and
    // left out with what lies below it under mode bit 2.
    auto* absolute = new osg::MatrixTransform(osg::Matrixd::translate(100, 0, 0));
    absolute->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    absolute->addChild(cubeGeode("far"));
    scaled->addChild(absolute);
    EXPECT_FLOAT_EQ(201.0f, computeBoundingBox(scaled.get(), "", 4, osg::Matrixd(), 0).xMax());
    EXPECT_FLOAT_EQ(1.0f, computeBoundingBox(scaled.get(), "", 4, osg::Matrixd(), 2).xMax());
    EXPECT_FLOAT_EQ(199.0f, computeBoundingBox(scaled.get(), "far", 4, osg::Matrixd(), 0).xMin());

    osg::ref_ptr<osg::Group> empty = new osg::Group;
    box = computeBoundingBox(empty.get(), "", 4, osg::Matrixd(), 0);
    EXPECT_EQ(osg::Vec3(0.5f, 0.5f, 0.5f), box._min);
    EXPECT_EQ(osg::Vec3(-0.5f, -0.5f, -0.5f), box._max);

    quvtest::NotifyCapture log;
    box = computeBoundingBox(scaled.get(), "none", 4, osg::Matrixd(), 1);
    EXPECT_FALSE(box.valid());
    EXPECT_TRUE(log.hasLine("** WARNING: Could not find subchild with name: 'none'"));
}

TEST(TextureLookup, TheFirstTextureOnTheUnitIsFound)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::Geode* geode = cubeGeode("mesh");
    root->addChild(geode);
    auto* unit1 = new osg::Texture2D;
    geode->getDrawable(0)->getOrCreateStateSet()->setTextureAttribute(1, unit1);
    EXPECT_EQ(nullptr, getNodeTexture(root.get(), "", 4, 0));
    EXPECT_EQ(unit1, getNodeTexture(root.get(), "", 4, 1));
    EXPECT_EQ(unit1, getNodeTexture(root.get(), "", 4, -1));
    auto* onRoot = new osg::Texture2D;
    root->getOrCreateStateSet()->setTextureAttribute(1, onRoot);
    EXPECT_EQ(onRoot, getNodeTexture(root.get(), "", 4, -1));
    EXPECT_EQ(unit1, getNodeTexture(root.get(), "mesh", 4, 1));
}

// The visitors reference the name they search for; it must outlive them.
const std::string kWhole;
const std::string kPart = "part";

TEST(PseudoModes, PausingAnimationsSequencesAndParticles)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    auto* path = new osg::AnimationPathCallback(new osg::AnimationPath);
    root->setUpdateCallback(path);
    auto* stopped = new osg::Sequence;
    stopped->setMode(osg::Sequence::STOP);
    auto* running = new osg::Sequence;
    running->setMode(osg::Sequence::START);
    root->addChild(stopped);
    root->addChild(running);
    auto* system = new osgParticle::ParticleSystem;
    auto* updater = new osgParticle::ParticleSystemUpdater;
    updater->addParticleSystem(system);
    root->addChild(updater);

    PauseAnimationVisitor pause(kWhole, true);
    pause.visit(*root);
    EXPECT_TRUE(path->getPause());
    EXPECT_EQ(osg::Sequence::PAUSE, running->getMode());
    EXPECT_EQ(osg::Sequence::STOP, stopped->getMode()); // the library pauses only a started sequence
    EXPECT_TRUE(system->isFrozen());

    // Resuming: the stopped sequence starts from the beginning, the paused one
    // resumes (the library reports a resumed sequence as started).
    PauseAnimationVisitor resume(kWhole, false);
    resume.visit(*root);
    EXPECT_FALSE(path->getPause());
    EXPECT_EQ(osg::Sequence::START, stopped->getMode());
    EXPECT_EQ(osg::Sequence::START, running->getMode());
    EXPECT_FALSE(system->isFrozen());
}

TEST(PseudoModes, SwitchesOfNodesAndDrawables)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::Geode* geode = cubeGeode("mesh");
    root->addChild(geode);
    auto* emitter = new osgParticle::ModularEmitter;
    emitter->setCurrentTime(5.0);
    emitter->setEnabled(false);
    root->addChild(emitter);

    SetCullingActiveVisitor culling(kWhole, false);
    culling.visit(*root);
    EXPECT_FALSE(root->getCullingActive());
    EXPECT_FALSE(geode->getCullingActive());

    SetDisplayListVisitor lists(kWhole, false);
    lists.visit(*root);
    EXPECT_FALSE(geode->getDrawable(0)->getUseDisplayList());

    SetVBOVisitor buffers(kWhole, 0, true); // no 0x4: only the root is handled
    buffers.visit(*root);
    EXPECT_FALSE(geode->getDrawable(0)->getUseVertexBufferObjects());
    SetVBOVisitor everywhere(kWhole, 4, true);
    everywhere.visit(*root);
    EXPECT_TRUE(geode->getDrawable(0)->getUseVertexBufferObjects());

    EnableParticleEmitters emitters(kWhole, 4, true);
    emitters.visit(*root);
    EXPECT_TRUE(emitter->isEnabled());
    EXPECT_DOUBLE_EQ(0.0, emitter->getCurrentTime());
}

int nearFarCallbacks(osg::Node& node)
{
    int count = 0;
    for (osg::Callback* callback = node.getCullCallback(); callback; callback = callback->getNestedCallback())
        if (dynamic_cast<quvosg::DisableComputeNearFarCallback*>(callback))
            ++count;
    return count;
}

TEST(PseudoModes, AutomaticClippingLeavesOneCallbackOnEachMatch)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::Group* part = named(new osg::Group, "part");
    osg::Group* below = new osg::Group;
    root->addChild(part);
    part->addChild(below);
    below->addCullCallback(new quvosg::DisableComputeNearFarCallback);
    part->addCullCallback(new quvosg::DisableComputeNearFarCallback);

    osg::ref_ptr<quvosg::DisableComputeNearFarCallback> callback = new quvosg::DisableComputeNearFarCallback;
    AutoClipVisitor clip(kPart, 4, callback.get());
    clip.visit(*root);
    EXPECT_EQ(1, nearFarCallbacks(*part));
    EXPECT_EQ(callback.get(), part->getCullCallback());
    EXPECT_EQ(0, nearFarCallbacks(*below));

    AutoClipVisitor clear(kWhole, 4, nullptr);
    clear.visit(*root);
    EXPECT_EQ(0, nearFarCallbacks(*part));
}

} // namespace
