#include "scene/NamedNodeVisitor.h"

#include "tests/support/NotifyCapture.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/Switch>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// root
//  +- partA "part"
//  |   +- geoA: "draw", #A2 (unnamed, state set "ss")
//  |   +- innerPart "part"
//  |       +- geoI: "leaf"
//  +- partB "part"
//  +- hidden (node mask 0)
//  +- switch: offchild (off), onchild (on)
//  +- geoS (state set "ss"): "only"
struct NamedGraph
{
    NamedGraph()
    {
        root = group("root", "root");
        osg::Group* partA = group("part", "partA");
        root->addChild(partA);
        osg::Geode* geoA = geode("geoA");
        partA->addChild(geoA);
        geoA->addDrawable(drawable("draw", "draw"));
        osg::Drawable* unnamed = drawable("", "#A2");
        unnamed->getOrCreateStateSet()->setName("ss");
        geoA->addDrawable(unnamed);
        osg::Group* innerPart = group("part", "innerPart");
        partA->addChild(innerPart);
        osg::Geode* geoI = geode("geoI");
        innerPart->addChild(geoI);
        geoI->addDrawable(drawable("leaf", "leaf"));
        root->addChild(group("part", "partB"));
        osg::Group* hidden = group("hidden", "hidden");
        hidden->setNodeMask(0);
        root->addChild(hidden);
        osg::ref_ptr<osg::Switch> sw = new osg::Switch;
        sw->setName("switch");
        labels[sw.get()] = "switch";
        sw->addChild(group("offchild", "offchild"), false);
        sw->addChild(group("onchild", "onchild"), true);
        root->addChild(sw);
        osg::Geode* geoS = geode("geoS");
        geoS->getOrCreateStateSet()->setName("ss");
        geoS->addDrawable(drawable("only", "only"));
        root->addChild(geoS);
    }

    osg::Group* group(const char* name, const char* label)
    {
        osg::Group* g = new osg::Group;
        g->setName(name);
        labels[g] = label;
        return g;
    }
    osg::Geode* geode(const char* name)
    {
        osg::Geode* g = new osg::Geode;
        g->setName(name);
        labels[g] = name;
        return g;
    }
    osg::Drawable* drawable(const char* name, const char* label)
    {
        osg::Geometry* d = new osg::Geometry;
        d->setName(name);
        labels[d] = label;
        return d;
    }

    osg::ref_ptr<osg::Group> root;
    std::map<const osg::Object*, std::string> labels;
};

// Logs every hook call as "<hook>:<label>"; every handle operation returns
// the same answer.
class RecordingVisitor : public quvosg::NamedNodeVisitor
{
public:
    RecordingVisitor(const std::string& name, unsigned flags, bool handles,
                     const std::map<const osg::Object*, std::string>& labels)
        : quvosg::NamedNodeVisitor(name, flags), _handles(handles), _labels(labels)
    {
    }
    bool handleNode(osg::Node& node) override { return record("hN", node); }
    bool handleDrawable(osg::Drawable& drawable) override { return record("hD", drawable); }
    void fallbackDrawable(osg::Drawable& drawable) override { record("fD", drawable); }
    void fallbackNode(osg::Node& node) override { record("fN", node); }

    std::vector<std::string> calls;

private:
    bool record(const char* hook, const osg::Object& object)
    {
        auto it = _labels.find(&object);
        calls.push_back(std::string(hook) + ":" + (it == _labels.end() ? "?" : it->second));
        return _handles;
    }
    bool _handles;
    const std::map<const osg::Object*, std::string>& _labels;
};

using Calls = std::vector<std::string>;

const Calls kEverything = {"hN:root",   "hN:partA",  "hN:geoA",   "hD:draw",     "hD:#A2",
                           "hN:innerPart", "hN:geoI", "hD:leaf",  "hN:partB",    "hN:hidden",
                           "hN:switch", "hN:offchild", "hN:onchild", "hN:geoS", "hD:only"};

Calls plus(Calls calls, const std::string& last)
{
    calls.push_back(last);
    return calls;
}

TEST(NamedNodeVisitorTest, CallOrderTable)
{
    struct Case
    {
        const char* what;
        const char* name;
        unsigned flags;
        bool handles;
        Calls expected;
        bool warns;
    };
    const Case cases[] = {
        {"missing name", "missing", 0x4, false, {}, true},
        {"empty name, root only", "", 0, false, {"hN:root", "fN:root"}, false},
        {"empty name, root handled", "", 0, true, {"hN:root"}, false},
        {"empty name descends everywhere", "", 0x4, false, plus(kEverything, "fN:root"), false},
        {"empty name, all handled", "", 0x4, true, kEverything, false},
        {"siblings of one name", "part", 0, false, {"hN:partA", "fN:partA", "hN:partB", "fN:partB"}, false},
        {"nested name handled once",
         "part",
         0x4,
         false,
         {"hN:partA", "hN:geoA", "hD:draw", "hD:#A2", "hN:innerPart", "hN:geoI", "hD:leaf", "fN:partA",
          "hN:partB", "fN:partB"},
         false},
        {"handled matches have no fallback",
         "part",
         0x4,
         true,
         {"hN:partA", "hN:geoA", "hD:draw", "hD:#A2", "hN:innerPart", "hN:geoI", "hD:leaf", "hN:partB"},
         false},
        {"drawable-only name", "only", 0, false, {"hD:only", "fD:only"}, false},
        {"drawable-only name handled", "only", 0x4, true, {"hD:only"}, false},
        {"drawable inside a geode", "draw", 0x4, false, {"hD:draw", "fD:draw"}, false},
        {"geode without descend", "geoA", 0, false, {"hN:geoA", "fN:geoA"}, false},
        {"geode with descend", "geoA", 0x4, false, {"hN:geoA", "hD:draw", "hD:#A2", "fN:geoA"}, false},
        {"state-set names", "ss", 0x40, false, {"hD:#A2", "fD:#A2", "hN:geoS", "fN:geoS"}, false},
        {"state-set names ignore descend", "ss", 0x44, true, {"hD:#A2", "hN:geoS"}, false},
        {"state-set names skip node names", "part", 0x40, false, {}, true},
        {"switch child off, all children", "offchild", 0, false, {"hN:offchild", "fN:offchild"}, false},
        {"switch child off, active children", "offchild", 0x80, false, {}, true},
        {"switch child on, active children", "onchild", 0x80, false, {"hN:onchild", "fN:onchild"}, false},
        {"node mask 0", "hidden", 0, false, {"hN:hidden", "fN:hidden"}, false},
        {"root by name", "root", 0, false, {"hN:root", "fN:root"}, false},
        {"other bits ignored", "part", 0x1 | 0x2 | 0x10 | 0x20 | 0x100, false,
         {"hN:partA", "fN:partA", "hN:partB", "fN:partB"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NamedGraph graph;
        const std::string name = c.name;
        RecordingVisitor visitor(name, c.flags, c.handles, graph.labels);
        quvtest::NotifyCapture capture(osg::WARN);
        visitor.visit(*graph.root);
        EXPECT_EQ(visitor.calls, c.expected);
        // An empty name carries nothing, so found stays clear there.
        EXPECT_EQ(visitor.found, c.name[0] != '\0' && !c.warns);
        if (c.warns)
            EXPECT_EQ(capture.lines(),
                      std::vector<std::string>{"** WARNING: Could not find subchild with name: '" + name + "'"});
        else
            EXPECT_TRUE(capture.lines().empty());
        EXPECT_FALSE(c.name[0] != '\0' && visitor.insideMatch) << "every match is closed";
    }
}

TEST(NamedNodeVisitorTest, EveryDrawableOnce)
{
    NamedGraph graph;
    const std::string name;
    RecordingVisitor visitor(name, 0x4, true, graph.labels);
    visitor.visit(*graph.root);
    for (const char* drawable : {"hD:draw", "hD:#A2", "hD:leaf", "hD:only"})
        EXPECT_EQ(std::count(visitor.calls.begin(), visitor.calls.end(), drawable), 1) << drawable;
    EXPECT_EQ(std::count(visitor.calls.begin(), visitor.calls.end(), "hN:draw"), 0);
    EXPECT_EQ(visitor.handledCount, 15);
}

TEST(NamedNodeVisitorTest, OptionBits)
{
    const std::string name = "x";
    struct Case { unsigned flags; bool descend, stateSets; int overrideValue; osg::NodeVisitor::TraversalMode mode; };
    const Case cases[] = {
        {0, false, false, 0, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN},
        {0x4, true, false, 0, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN},
        {0x8, false, false, osg::StateAttribute::OVERRIDE, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN},
        {0x40, false, true, 0, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN},
        {0x80, false, false, 0, osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN},
        {0xFF, true, true, osg::StateAttribute::OVERRIDE, osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN},
    };
    for (const Case& c : cases)
    {
        quvosg::NamedNodeVisitor visitor(name, c.flags);
        EXPECT_EQ(visitor.descendBelowMatch, c.descend) << c.flags;
        EXPECT_EQ(visitor.matchStateSetNames, c.stateSets) << c.flags;
        EXPECT_EQ(visitor.overrideValue, c.overrideValue) << c.flags;
        EXPECT_EQ(visitor.getTraversalMode(), c.mode) << c.flags;
        EXPECT_EQ(visitor.getNodeMaskOverride(), 0xFFFFFFFFu);
        EXPECT_FALSE(visitor.insideMatch);
        EXPECT_FALSE(visitor.found);
        EXPECT_EQ(visitor.handledCount, 0);
    }
    const std::string empty;
    EXPECT_TRUE(quvosg::NamedNodeVisitor(empty, 0).insideMatch);
}

TEST(NamedNodeVisitorTest, BaseHooksDoNothing)
{
    NamedGraph graph;
    const std::string name = "part";
    quvosg::NamedNodeVisitor visitor(name, 0x4);
    visitor.visit(*graph.root);
    EXPECT_TRUE(visitor.found);
    EXPECT_EQ(visitor.handledCount, 0);
}

} // namespace
