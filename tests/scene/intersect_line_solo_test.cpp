// Line tests of a scene and of a node through the facade: which surfaces are
// hit and in what order, the flags, the node mask, geometry of no engine
// node, the frames of the node modes, and that the test neither opens the
// yield bracket nor silences other threads.

#include "core/QuvNotifyHandler.h"
#include "core/QuvYieldManager.h"
#include "render/QuvScene.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvTransform.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/Squares.h"

#include <osg/CullFace>
#include <osg/Notify>
#include <osgUtil/IntersectionVisitor>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace {

using quvtest::context;
using quvtest::engine;
using Hits = std::list<QuvIntersectInfo>;

osg::Group* worldRoot() { return context().scenes.get(0)->GetWorldRoot(); }

QuvNode& node(int id) { return *context().nodes.get(id); }

std::vector<int> idsOf(const Hits& hits)
{
    std::vector<int> ids;
    for (const QuvIntersectInfo& hit : hits)
        ids.push_back(hit.nodeId);
    return ids;
}

// Down the scene graph's z axis through (0.3, -0.2), off the squares'
// diagonals, given in the facade's frame (z negated).
bool sceneLine(Hits& hits, int flags)
{
    return engine().Scene_Intersect(0, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, flags);
}

// Two stacked squares in scene 0: the near one at scene-graph z = 1 facing
// away from the line (its back face first, and culled), the far one at z = -1
// facing the line.
struct Stacked
{
    Stacked()
    {
        osg::Geode* nearSquare = quvtest::squareGeode("near", 1.0f, false);
        nearSquare->getOrCreateStateSet()->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
        nearId = quvtest::addModel(nearSquare);
        farId = quvtest::addModel(quvtest::squareGeode("far", -1.0f));
    }
    ~Stacked()
    {
        engine().Node_Remove(nearId, true);
        engine().Node_Remove(farId, true);
    }
    int nearId, farId;
};

TEST(IntersectLine, FlagsChooseAmongStackedSurfacesNearestFirst)
{
    Stacked stacked;
    const int n = stacked.nearId, f = stacked.farId;
    struct Case
    {
        int flags;
        std::vector<int> ids;
    };
    // 1 first hit only, 2 skip back faces that culling hides.
    for (const Case& c : {Case{0, {n, f}}, Case{1, {n}}, Case{2, {f}}, Case{3, {f}}})
    {
        Hits hits;
        EXPECT_TRUE(sceneLine(hits, c.flags)) << c.flags;
        EXPECT_EQ(c.ids, idsOf(hits)) << "flags " << c.flags;
    }

    // Points and normals in the facade's frame: z negated.
    Hits hits;
    sceneLine(hits, 0);
    ASSERT_EQ(2u, hits.size());
    const QuvIntersectInfo& nearHit = hits.front();
    EXPECT_TRUE(nearHit.valid);
    EXPECT_NEAR(0.3f, nearHit.point[0], 1e-5);
    EXPECT_NEAR(-0.2f, nearHit.point[1], 1e-5);
    EXPECT_NEAR(-1.0f, nearHit.point[2], 1e-5);
    EXPECT_NEAR(1.0f, nearHit.normal[2], 1e-5);
    EXPECT_NEAR(1.0f, hits.back().point[2], 1e-5);
    EXPECT_NEAR(-1.0f, hits.back().normal[2], 1e-5);
    EXPECT_EQ("near", nearHit.name);
    EXPECT_TRUE(nearHit.namePath.empty());
    EXPECT_TRUE(nearHit.nodeIds.empty());

    // Records already in the list stay and count.
    Hits kept(1);
    EXPECT_TRUE(sceneLine(kept, 3));
    EXPECT_EQ(2u, kept.size());
    EXPECT_FALSE(kept.front().valid);
}

TEST(IntersectLine, NothingIsTestedOrAddedForCoincidentEndsUnknownIdsOrModes)
{
    Stacked stacked;
    Hits hits;
    EXPECT_FALSE(engine().Scene_Intersect(0, hits, 0.3f, -0.2f, 1.0f, 0.3f, -0.2f, 1.0f, 0));
    EXPECT_FALSE(engine().Node_Intersect(stacked.farId, 0, hits, 0.3f, -0.2f, 1.0f, 0.3f, -0.2f, 1.0f, 0));
    EXPECT_FALSE(engine().Scene_Intersect(99, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, 0));
    EXPECT_FALSE(engine().Node_Intersect(999, 0, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, 0));
    for (int mode : {-1, 6})
        EXPECT_FALSE(engine().Node_Intersect(stacked.farId, mode, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, 0))
            << mode;
    EXPECT_TRUE(hits.empty());
}

TEST(IntersectLine, OnlyNodesWithTheIntersectMaskBitAreHit)
{
    Stacked stacked;
    node(stacked.nearId).getTransform()->setNodeMask(~0x2u);
    Hits hits;
    sceneLine(hits, 0);
    EXPECT_EQ(std::vector<int>{stacked.farId}, idsOf(hits));
}

TEST(IntersectLine, GeometryOfNoEngineNodeIsDroppedBySceneAndOwnedByTheNodeTested)
{
    osg::ref_ptr<osg::Geode> loose = quvtest::squareGeode("loose", 0.0f);
    worldRoot()->addChild(loose.get());
    Hits hits;
    EXPECT_FALSE(sceneLine(hits, 0));
    worldRoot()->removeChild(loose.get());

    // Below a node, in its model's frame, no record on the path names it.
    const int id = quvtest::addModel(quvtest::squareGeode("model", 0.0f));
    EXPECT_TRUE(engine().Node_Intersect(id, 2, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, 0));
    EXPECT_EQ(std::vector<int>{id}, idsOf(hits));
    engine().Node_Remove(id, true);
}

TEST(IntersectLine, ANodeThatDoesNotAnswerPassesItsHitsToTheEngineNodeAbove)
{
    const int outer = engine().AddGroup(0, -1);
    const int inner = quvtest::addModel(quvtest::squareGeode("square", 0.0f), -1, outer);
    Hits hits;
    sceneLine(hits, 0);
    EXPECT_EQ(std::vector<int>{inner}, idsOf(hits));

    // What SetMode's pseudo mode -28 clears.
    auto* data = dynamic_cast<QuvNodeData*>(node(inner).getTransform()->getUserData());
    ASSERT_NE(nullptr, data);
    data->flags &= ~QuvNodeData::TARGET;
    hits.clear();
    sceneLine(hits, 0);
    EXPECT_EQ(std::vector<int>{outer}, idsOf(hits));
    engine().Node_Remove(outer, true);
}

TEST(IntersectLine, ThePathFlagListsEveryNameWithItsSeparatorAndTheIdsRootFirst)
{
    const int outer = engine().AddGroup(0, -1);
    osg::Geode* square = quvtest::squareGeode("", 0.0f);
    square->getDrawable(0)->setName("face");
    const int inner = quvtest::addModel(square, -1, outer);
    Hits hits;
    sceneLine(hits, QuvIntersectInfo::WITH_PATH);
    ASSERT_EQ(1u, hits.size());

    // From the world root down to the unnamed geode, each name followed by
    // the separator; the drawable's name closes the path.
    const osg::NodePathList paths = square->getParentalNodePaths(worldRoot());
    ASSERT_EQ(1u, paths.size());
    std::string expected;
    for (osg::Node* n : paths.front())
        expected += n->getName() + '\x1f';
    expected += "face";
    EXPECT_EQ(expected, hits.front().namePath);
    EXPECT_NE(std::string::npos, hits.front().namePath.find("\x1f\x1f"));
    EXPECT_EQ((std::list<int>{outer, inner}), hits.front().nodeIds);
    EXPECT_EQ("face", hits.front().name);
    engine().Node_Remove(outer, true);
}

// A parent turned a quarter about the scene graph's y axis and moved to x 10;
// the child 2 units along the parent's -z holding a square at its origin
// facing +z. Each mode's segment passes through the square at local
// (0.3, -0.2) along its normal, given in that mode's frame; the hit comes back
// in the same frame (facade: z negated).
TEST(IntersectLine, EachModeTakesTheSegmentInItsFrameAndTheTransformKeepsItsParents)
{
    const int parent = engine().AddGroup(0, -1);
    node(parent).getTransform()->setPosition(10.0f, 0.0f, 0.0f, 0);
    node(parent).getTransform()->setRotation(osg::Quat(osg::PI_2, osg::Y_AXIS), 0);
    const int child = quvtest::addModel(quvtest::squareGeode("square", 0.0f), -1, parent);
    node(child).getTransform()->setPosition(0.0f, 0.0f, -2.0f, 0);
    osg::Transform* childTransform = node(child).getTransform();
    const osg::Node::ParentList parentsBefore = childTransform->getParents();

    struct Case
    {
        int mode;
        osg::Vec3f from, to, point, normal;
    };
    // Local: the square itself. Parent frame: 2 units along -z (facade +z).
    // World: (0.3, -0.2, -2) turned a quarter about y is (-2, -0.2, -0.3),
    // moved to (8, -0.2, -0.3); the normal turns to +x.
    const osg::Vec3f local(0.3f, -0.2f, 0.0f), inParent(0.3f, -0.2f, 2.0f), world(8.0f, -0.2f, 0.3f);
    const osg::Vec3f alongZ(0.0f, 0.0f, 5.0f), alongX(5.0f, 0.0f, 0.0f);
    const std::vector<Case> cases = {
        {0, inParent - alongZ, inParent + alongZ, inParent, {0, 0, -1}},
        {1, inParent - alongZ, inParent + alongZ, inParent, {0, 0, -1}},
        {2, local - alongZ, local + alongZ, local, {0, 0, -1}},
        {3, local - alongZ, local + alongZ, local, {0, 0, -1}},
        {4, world + alongX, world - alongX, world, {1, 0, 0}},
        {5, world + alongX, world - alongX, world, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Hits hits;
        ASSERT_TRUE(engine().Node_Intersect(child, c.mode, hits, c.from.x(), c.from.y(), c.from.z(), c.to.x(),
                                            c.to.y(), c.to.z(), 1))
            << "mode " << c.mode;
        ASSERT_EQ(1u, hits.size());
        const QuvIntersectInfo& hit = hits.front();
        EXPECT_EQ(child, hit.nodeId) << "mode " << c.mode;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(c.point[i], hit.point[i], 1e-4) << "mode " << c.mode << " point " << i;
            EXPECT_NEAR(c.normal[i], hit.normal[i], 1e-4) << "mode " << c.mode << " normal " << i;
        }
        EXPECT_EQ(parentsBefore, childTransform->getParents()) << "mode " << c.mode;
    }
    engine().Node_Remove(parent, true);
}

// Records whether a yield bracket was opened.
class RecordingYield : public QuvYieldImplementation
{
public:
    void beginYield() override { ++begun; }
    void endYield() override { ++ended; }
    int begun = 0;
    int ended = 0;
};

// A group that, when a line test passes it, records how this thread logs and
// has another thread warn meanwhile.
class WarningProbe : public osg::Group
{
public:
    void traverse(osg::NodeVisitor& visitor) override
    {
        if (dynamic_cast<osgUtil::IntersectionVisitor*>(&visitor))
        {
            quietedHere = QuvNotifyHandler::isQuieted(osg::WARN);
            levelHere = osg::getNotifyLevel();
            std::thread([] { osg::notify(osg::WARN) << "** WARNING: from another thread" << std::endl; }).join();
        }
        osg::Group::traverse(visitor);
    }
    bool quietedHere = false;
    osg::NotifySeverity levelHere = osg::ALWAYS;
};

TEST(IntersectLine, NoYieldBracketIsOpenedAndOnlyTheTestingThreadIsQuieted)
{
    osg::ref_ptr<RecordingYield> yield = new RecordingYield;
    QuvYieldManager::get().setYieldImplementation(yield.get());
    osg::ref_ptr<WarningProbe> probe = new WarningProbe;
    probe->addChild(quvtest::squareGeode("square", 0.0f));
    const int id = quvtest::addModel(probe.get());

    quvtest::NotifyCapture log(osg::WARN);
    Hits hits;
    EXPECT_TRUE(sceneLine(hits, 0));
    EXPECT_TRUE(engine().Node_Intersect(id, 4, hits, 0.3f, -0.2f, -10.0f, 0.3f, -0.2f, 10.0f, 0));
    EXPECT_EQ(0, yield->begun);
    EXPECT_EQ(0, yield->ended);
    EXPECT_TRUE(probe->quietedHere);
    EXPECT_EQ(osg::WARN, probe->levelHere);
    EXPECT_EQ(2, log.countLine("** WARNING: from another thread"));
    EXPECT_FALSE(QuvNotifyHandler::isQuieted(osg::WARN));

    QuvYieldManager::get().setYieldImplementation(nullptr);
    engine().Node_Remove(id, true);
}

} // namespace
