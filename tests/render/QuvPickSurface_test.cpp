// The shared pick routine of every pick surface and the search for the
// surface above a node, on small graphs picked along a fixed line (the
// segment from z = 10 down to z = -10 through the display position).

#include "core/QuvNotifyHandler.h"
#include "render/QuvPickSurface.h"
#include "tests/support/Squares.h"

#include <osg/CullFace>
#include <osg/MatrixTransform>
#include <osg/NodeCallback>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Picks along z through (x, y), in the root's own frame.
class LineSurface : public QuvPickSurface
{
public:
    explicit LineSurface(osg::Group* root, bool childrenOnly = false) : _root(root), _childrenOnly(childrenOnly) {}

    quv::Object* getOwner() const override { return nullptr; }
    osg::Group* getRoot() const override { return _root.get(); }
    osg::Matrixd& getMatrix(osg::Matrixd& out) const override
    {
        out.makeIdentity();
        return out;
    }
    void getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const override
    {
        start.set(x, y, 10.0);
        end.set(x, y, -10.0);
    }
    void getSurfacePosition(float x, float y, float& u, float& v) const override
    {
        u = x;
        v = y;
    }
    bool pickChildrenOnly() const override { return _childrenOnly; }

private:
    osg::ref_ptr<osg::Group> _root;
    bool _childrenOnly;
};

// Off the diagonal along which the squares' two triangles meet: a point on
// it would hit both.
const float kX = 0.3f, kY = -0.2f;

using quvtest::squareGeode;

osg::Node* inBin(osg::Node* node, int bin)
{
    node->getOrCreateStateSet()->setRenderBinDetails(bin, "RenderBin");
    return node;
}

osg::Group* group(std::initializer_list<osg::Node*> children)
{
    auto* g = new osg::Group;
    for (osg::Node* child : children)
        g->addChild(child);
    return g;
}

// The names of the hit geodes in hit order.
std::vector<std::string> names(const QuvPickHits& hits)
{
    std::vector<std::string> out;
    for (const auto& hit : hits)
        out.push_back(hit.nodePath.back()->getName());
    return out;
}

std::vector<std::string> pickNames(osg::Group* root, unsigned flags, unsigned mask = 0xFFFFFFFF)
{
    osg::ref_ptr<LineSurface> surface = new LineSurface(root);
    QuvPickHits hits;
    surface->pick(kX, kY, mask, flags, hits);
    return names(hits);
}

using Names = std::vector<std::string>;

TEST(PickSurface, HitsComeNearestFirstOrLastDrawnFirst)
{
    // Nearest "near" in bin -1 (drawn first), "middle" without bin details,
    // "far" in bin 10 (drawn last).
    osg::ref_ptr<osg::Group> bins =
        group({inBin(squareGeode("near", 3), -1), group({squareGeode("middle", 2)}), inBin(group({squareGeode("far", 1)}), 10)});
    // Equal bins: the later sibling is drawn later, whatever its distance.
    osg::ref_ptr<osg::Group> siblings = group({group({squareGeode("near", 3)}), group({group({squareGeode("far", 1)})})});
    // Nested bins: inside bin 10, bin -1 below it is drawn before the rest.
    osg::ref_ptr<osg::Group> nested = group({inBin(group({squareGeode("near", 3), inBin(squareGeode("far", 1), -1)}), 10),
                                             squareGeode("middle", 2)});
    struct Case
    {
        const char* name;
        osg::Group* root;
        unsigned flags;
        Names expected;
    };
    const Case cases[] = {
        {"bins, all by distance", bins.get(), 0x0, {"near", "middle", "far"}},
        {"bins, nearest", bins.get(), 0x1, {"near"}},
        {"bins, all by drawing", bins.get(), 0x8, {"far", "middle", "near"}},
        {"bins, drawn last", bins.get(), 0x1 | 0x8, {"far"}},
        {"siblings, nearest", siblings.get(), 0x1, {"near"}},
        {"siblings, drawn last", siblings.get(), 0x1 | 0x8, {"far"}},
        {"nested bins, by drawing", nested.get(), 0x8, {"near", "far", "middle"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, pickNames(c.root, c.flags)) << c.name;
}

TEST(PickSurface, SkippingBackFacesPassesACulledFaceTurnedAway)
{
    osg::Geode* turned = squareGeode("turned", 3, false);
    turned->getOrCreateStateSet()->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
    osg::ref_ptr<osg::Group> root = group({turned, squareGeode("front", 1)});
    EXPECT_EQ(Names{"turned"}, pickNames(root.get(), 0x1));
    EXPECT_EQ(Names{"front"}, pickNames(root.get(), 0x1 | 0x2));
    EXPECT_EQ(Names{"front"}, pickNames(root.get(), 0x2));

    // Without face culling a face turned away is a hit like any other.
    osg::ref_ptr<osg::Group> unculled = group({squareGeode("turned", 3, false), squareGeode("front", 1)});
    EXPECT_EQ(Names{"turned"}, pickNames(unculled.get(), 0x1 | 0x2));
}

TEST(PickSurface, TheMaskChoosesTheNodesEntered)
{
    osg::Geode* hidden = squareGeode("hidden", 3);
    hidden->setNodeMask(0x4);
    osg::ref_ptr<osg::Group> root = group({hidden, squareGeode("shown", 1)});
    EXPECT_EQ(Names{"shown"}, pickNames(root.get(), 0x1, 0x1));
    EXPECT_EQ(Names{"hidden"}, pickNames(root.get(), 0x1, 0x4));
}

// Counts the traversals that reach it and notes what the traversal sees of the log.
class WatchedGroup : public osg::Group
{
public:
    void traverse(osg::NodeVisitor& visitor) override
    {
        ++traversals;
        levelDuring = osg::getNotifyLevel();
        quietHere = QuvNotifyHandler::isQuieted(osg::WARN);
        std::thread other([this] { quietElsewhere = QuvNotifyHandler::isQuieted(osg::WARN); });
        other.join();
        osg::Group::traverse(visitor);
    }
    int traversals = 0;
    osg::NotifySeverity levelDuring = osg::ALWAYS;
    bool quietHere = false;
    bool quietElsewhere = true;
};

TEST(PickSurface, WithEventFlagARootWithoutEventChildrenIsNotTraversed)
{
    osg::ref_ptr<WatchedGroup> watched = new WatchedGroup;
    watched->addChild(squareGeode("square", 1));
    osg::ref_ptr<osg::Group> root = group({watched.get()});
    osg::ref_ptr<LineSurface> surface = new LineSurface(root.get());
    QuvPickHits hits;
    EXPECT_FALSE(surface->pick(kX, kY, 0xFFFFFFFF, 0x10, hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(0, watched->traversals);

    watched->setEventCallback(new osg::NodeCallback);
    EXPECT_TRUE(surface->pick(kX, kY, 0xFFFFFFFF, 0x10, hits));
    EXPECT_EQ(1, watched->traversals);
}

TEST(PickSurface, OnlyThePickingThreadIsQuietedAndTheLogLevelStays)
{
    const osg::NotifySeverity level = osg::getNotifyLevel();
    osg::ref_ptr<WatchedGroup> watched = new WatchedGroup;
    watched->addChild(squareGeode("square", 1));
    osg::ref_ptr<osg::Group> root = group({watched.get()});
    EXPECT_EQ(Names{"square"}, pickNames(root.get(), 0x1));
    ASSERT_EQ(1, watched->traversals);
    EXPECT_EQ(level, watched->levelDuring);
    EXPECT_TRUE(watched->quietHere);
    EXPECT_FALSE(watched->quietElsewhere);
    EXPECT_FALSE(QuvNotifyHandler::isQuieted(osg::WARN));
}

TEST(PickSurface, HitsAreAppendedAndOnlyNewOnesCount)
{
    osg::ref_ptr<osg::Group> root = group({squareGeode("square", 1)});
    osg::ref_ptr<LineSurface> surface = new LineSurface(root.get());
    QuvPickHits hits;
    ASSERT_TRUE(surface->pick(kX, kY, 0xFFFFFFFF, 0x1, hits));
    // Off the square: nothing new, the earlier hit stays.
    EXPECT_FALSE(surface->pick(5.0f, 5.0f, 0xFFFFFFFF, 0x1, hits));
    ASSERT_EQ(1u, hits.size());
    EXPECT_TRUE(surface->pick(0.5f, -0.25f, 0xFFFFFFFF, 0x0, hits));
    ASSERT_EQ(2u, hits.size());
    EXPECT_NEAR(kX, hits[0].getWorldIntersectPoint().x(), 1e-6);
    EXPECT_NEAR(0.5, hits[1].getWorldIntersectPoint().x(), 1e-6);
}

TEST(PickSurface, ARootTakingTheVisitorAppliesItsOwnTransform)
{
    osg::ref_ptr<osg::MatrixTransform> raised = new osg::MatrixTransform(osg::Matrixd::translate(0.0, 0.0, 5.0));
    raised->addChild(squareGeode("square", 1));
    for (bool childrenOnly : {false, true})
    {
        osg::ref_ptr<LineSurface> surface = new LineSurface(raised.get(), childrenOnly);
        QuvPickHits hits;
        ASSERT_TRUE(surface->pick(kX, kY, 0xFFFFFFFF, 0x1, hits));
        EXPECT_NEAR(childrenOnly ? 1.0 : 6.0, hits[0].getWorldIntersectPoint().z(), 1e-6) << childrenOnly;
    }
}

// A group that hands out one surface and notes the path it was given.
class Factory : public osg::Group, public QuvPickSurfaceFactory
{
public:
    osg::ref_ptr<QuvPickSurface> createPickSurface(const osg::NodePath& path) override
    {
        given = path;
        return surface;
    }
    osg::ref_ptr<QuvPickSurface> surface = new LineSurface(new osg::Group);
    osg::NodePath given;
};

TEST(PickSurface, TheNearestFactoryAboveANodeGivesTheSurface)
{
    osg::ref_ptr<Factory> outer = new Factory;
    osg::ref_ptr<Factory> inner = new Factory;
    osg::ref_ptr<osg::Group> middle = new osg::Group;
    osg::ref_ptr<osg::Geode> leaf = squareGeode("leaf", 0);
    outer->addChild(middle.get());
    middle->addChild(leaf.get());
    middle->setNodeMask(0); // hidden nodes are walked through too

    EXPECT_EQ(outer->surface, QuvPickSurface::findParentPickSurface(leaf.get()));
    EXPECT_EQ((osg::NodePath{outer.get(), middle.get()}), outer->given);

    // The nearest wins; the node itself is not asked.
    middle->addChild(inner.get());
    EXPECT_EQ(outer->surface, QuvPickSurface::findParentPickSurface(inner.get()));
    inner->addChild(leaf.get());
    middle->removeChild(leaf.get());
    EXPECT_EQ(inner->surface, QuvPickSurface::findParentPickSurface(leaf.get()));

    osg::ref_ptr<osg::Group> alone = group({squareGeode("alone", 0)});
    EXPECT_FALSE(QuvPickSurface::findParentPickSurface(alone->getChild(0)).valid());
    EXPECT_FALSE(QuvPickSurface::findParentPickSurface(nullptr).valid());
}

} // namespace
