#include "scene/BaseVisitor.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/NodeQueries.h"

#include "tests/support/NotifyCapture.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <gtest/gtest.h>

namespace {

// top -> a -> b -> c, and top -> d; c also under d (a diamond).
struct Chain
{
    Chain()
    {
        for (osg::ref_ptr<osg::Group>* g : {&top, &a, &b, &c, &d})
            *g = new osg::Group;
        top->addChild(a);
        a->addChild(b);
        b->addChild(c);
        top->addChild(d);
        d->addChild(c);
    }
    osg::ref_ptr<osg::Group> top, a, b, c, d;
};

TEST(NodeQueriesTest, AddChildWithoutCycle)
{
    struct Case
    {
        const char* what;
        osg::Group* (*child)(Chain&);
        osg::Group* (*parent)(Chain&);
        bool result, error, added;
    };
    const Case cases[] = {
        {"under itself", [](Chain& g) { return g.b.get(); }, [](Chain& g) { return g.b.get(); }, true, false, false},
        {"already a direct child", [](Chain& g) { return g.c.get(); }, [](Chain& g) { return g.b.get(); }, true, false,
         false},
        {"under its descendant", [](Chain& g) { return g.a.get(); }, [](Chain& g) { return g.c.get(); }, false, true,
         false},
        {"under a descendant through the diamond", [](Chain& g) { return g.d.get(); },
         [](Chain& g) { return g.b.get(); }, true, false, true},
        {"top under its leaf", [](Chain& g) { return g.top.get(); }, [](Chain& g) { return g.c.get(); }, false, true,
         false},
        {"sibling", [](Chain& g) { return g.d.get(); }, [](Chain& g) { return g.a.get(); }, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Chain g;
        osg::Group* child = c.child(g);
        osg::Group* parent = c.parent(g);
        const unsigned before = parent->getNumChildren();
        quvtest::NotifyCapture capture(osg::WARN);
        EXPECT_EQ(addChildWithoutCycle(child, parent), c.result);
        EXPECT_EQ(wouldCreateCycle(child, parent), c.error || child == parent);
        if (c.error)
            EXPECT_EQ(capture.lines(),
                      std::vector<std::string>{"** ERROR: Recursive subgraph detected, cannot add node to parent"});
        else
            EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(parent->getNumChildren(), before + (c.added ? 1u : 0u));
    }
    osg::ref_ptr<osg::Group> group = new osg::Group;
    EXPECT_FALSE(addChildWithoutCycle(nullptr, group.get()));
    EXPECT_FALSE(addChildWithoutCycle(group.get(), nullptr));
    EXPECT_FALSE(wouldCreateCycle(nullptr, group.get()));
}

TEST(NodeQueriesTest, CycleCheckSeesHiddenNodes)
{
    Chain g;
    g.b->setNodeMask(0);
    EXPECT_TRUE(wouldCreateCycle(g.a.get(), g.c.get()));
}

TEST(NodeQueriesTest, FindNamedNode)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setName("root");
    osg::ref_ptr<osg::Group> upper = new osg::Group;
    upper->setName("twice");
    osg::ref_ptr<osg::Group> lower = new osg::Group;
    lower->setName("twice");
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setName("geode");
    osg::ref_ptr<osg::Geometry> drawable = new osg::Geometry;
    drawable->setName("drawable");
    geode->addDrawable(drawable);
    osg::ref_ptr<osg::Group> hidden = new osg::Group;
    hidden->setName("hidden");
    hidden->setNodeMask(0);
    root->addChild(upper);
    upper->addChild(lower);
    root->addChild(geode);
    root->addChild(hidden);

    struct Case { const char* name; osg::Node* expected; };
    const Case cases[] = {
        {"twice", upper.get()}, {"root", root.get()}, {"", root.get()}, {"geode", geode.get()},
        {"hidden", hidden.get()}, {"drawable", nullptr}, {"missing", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findNamedNode(root.get(), c.name), c.expected) << c.name;
    EXPECT_EQ(findNamedNode(nullptr, "twice"), nullptr);
}

// Counts what a base visitor meets.
class Counter : public quvosg::BaseVisitor
{
public:
    Counter() : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Node& node) override
    {
        ++nodes;
        traverse(node);
    }
    int nodes = 0;
};

TEST(NodeQueriesTest, BaseVisitorSkipsDrawables)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::Geometry);
    geode->addDrawable(new osg::Geometry);
    geode->setNodeMask(0);
    root->addChild(geode);
    Counter counter;
    root->accept(counter);
    EXPECT_EQ(counter.nodes, 2);
}

} // namespace
