// Filling an intersection record from one scene-graph hit: which engine node
// answers for it, the point and normal in the engine's frame, the name, and
// on request the name path and the ids along the path.

#include "render/QuvScene.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvTransform.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/Squares.h"

#include <osgUtil/IntersectionVisitor>

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using quvtest::context;
using quvtest::engine;
using Hit = osgUtil::LineSegmentIntersector::Intersection;

// A square around the model's origin facing +z, its drawable named too.
osg::Geode* square(const std::string& geodeName, const std::string& drawableName)
{
    osg::Geode* geode = quvtest::squareGeode(geodeName, 0.0f);
    geode->getDrawable(0)->setName(drawableName);
    return geode;
}

int addModel(osg::Node* model, int parent)
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(model);
    return parent >= 0 ? engine().AddNode(node.get(), -1, parent) : engine().AddNode(node.get(), 0, -1);
}

// The nearest hit of the line down z through (x, y) in scene 0's world.
Hit nearestHit(float x, float y)
{
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osg::Vec3d(x, y, 10.0), osg::Vec3d(x, y, -10.0));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    context().scenes.get(0)->GetWorldRoot()->accept(visitor);
    EXPECT_TRUE(intersector->containsIntersections());
    return intersector->containsIntersections() ? intersector->getFirstIntersection() : Hit();
}

// An outer node holding an inner node whose model is a named square; the
// inner node sits at (1, 2, 3) in the engine's frame, off the diagonal.
struct Nested
{
    Nested()
    {
        outer = addModel(new osg::Group, -1);
        inner = addModel(square("squareGeode", "squareDrawable"), outer);
        engine().Node_SetTranslation(inner, 1.0f, 2.0f, 3.0f, 0);
    }
    ~Nested() { engine().Node_Remove(outer, true); }
    Hit hit() const { return nearestHit(1.3f, 1.8f); }
    int outer, inner;
};

TEST(IntersectInfo, TheNearestAnsweringNodeOwnsTheHitInTheEnginesFrame)
{
    Nested nested;
    QuvIntersectInfo info;
    ASSERT_TRUE(info.set(nested.hit(), 0, -1));
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(nested.inner, info.nodeId);
    EXPECT_NEAR(1.3f, info.point[0], 1e-5);
    EXPECT_NEAR(1.8f, info.point[1], 1e-5);
    EXPECT_NEAR(3.0f, info.point[2], 1e-5);
    EXPECT_NEAR(0.0f, info.normal[0], 1e-5);
    EXPECT_NEAR(0.0f, info.normal[1], 1e-5);
    EXPECT_NEAR(-1.0f, info.normal[2], 1e-5);
    EXPECT_EQ("squareDrawable", info.name);
    EXPECT_TRUE(info.namePath.empty());
    EXPECT_TRUE(info.nodeIds.empty());

    // A node that does not answer for hits below it passes them up.
    auto* data = dynamic_cast<QuvNodeData*>(context().nodes.get(nested.inner)->getTransform()->getUserData());
    ASSERT_NE(nullptr, data);
    data->flags = 0;
    QuvIntersectInfo passed;
    ASSERT_TRUE(passed.set(nested.hit(), 0, -1));
    EXPECT_EQ(nested.outer, passed.nodeId);
}

TEST(IntersectInfo, WithThePathFlagEveryNameAndLiveIdIsListedRootFirst)
{
    Nested nested;
    const Hit hit = nested.hit();
    QuvIntersectInfo info;
    ASSERT_TRUE(info.set(hit, QuvIntersectInfo::WITH_PATH, -1));
    std::string expected;
    for (osg::Node* node : hit.nodePath)
        expected += node->getName() + '\x1f';
    expected += "squareDrawable";
    EXPECT_EQ(expected, info.namePath);
    EXPECT_NE(std::string::npos, info.namePath.find("squareGeode\x1f"));
    EXPECT_EQ((std::list<int>{nested.outer, nested.inner}), info.nodeIds);
}

TEST(IntersectInfo, AnUnnamedDrawableTakesTheNearestNamedNode)
{
    Nested nested;
    const Hit hit = nested.hit();
    hit.drawable->setName("");
    QuvIntersectInfo info;
    ASSERT_TRUE(info.set(hit, QuvIntersectInfo::WITH_PATH, -1));
    EXPECT_EQ("squareGeode", info.name);
    EXPECT_EQ('\x1f', info.namePath.back());
}

TEST(IntersectInfo, GeometryWithoutANodeTakesTheDefaultOrIsDropped)
{
    context().scenes.get(0)->GetWorldRoot()->addChild(square("loose", ""));
    const int live = addModel(new osg::Group, -1);
    const int removed = addModel(new osg::Group, -1);
    engine().Node_Remove(removed, false);
    const Hit hit = nearestHit(0.3f, -0.2f);

    QuvIntersectInfo dropped;
    dropped.name = "untouched";
    for (int defaultId : {-1, removed, 9999})
    {
        EXPECT_FALSE(dropped.set(hit, QuvIntersectInfo::WITH_PATH, defaultId)) << defaultId;
        EXPECT_FALSE(dropped.valid);
        EXPECT_EQ(-1, dropped.nodeId);
        EXPECT_EQ("untouched", dropped.name);
        EXPECT_TRUE(dropped.namePath.empty());
    }
    QuvIntersectInfo taken;
    ASSERT_TRUE(taken.set(hit, 0, live));
    EXPECT_EQ(live, taken.nodeId);
    EXPECT_EQ("loose", taken.name);
}

TEST(IntersectInfo, APathThatEndsInNothingGivesNoRecord)
{
    Nested nested;
    Hit hit = nested.hit();
    QuvIntersectInfo info;
    hit.nodePath.push_back(nullptr);
    EXPECT_FALSE(info.set(hit, 0, nested.outer));
    hit.nodePath.clear();
    EXPECT_FALSE(info.set(hit, 0, nested.outer));
    EXPECT_FALSE(info.valid);
}

} // namespace
