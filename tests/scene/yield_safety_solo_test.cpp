// The members that open the yield bracket keep their node or scene alive
// while another script thread, let in by the bracket, removes it.

#include "core/QuvYieldManager.h"
#include "render/QuvScene.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using quvtest::context;
using quvtest::engine;

// A yield implementation whose begin step runs what another thread would.
class RemovingYield : public QuvYieldImplementation
{
public:
    explicit RemovingYield(std::function<void()> step) : _step(std::move(step)) {}
    void beginYield() override
    {
        ++begins;
        _step();
    }
    void endYield() override { ++ends; }
    int begins = 0;
    int ends = 0;

private:
    std::function<void()> _step;
};

class YieldScope
{
public:
    explicit YieldScope(RemovingYield* yield) { QuvYieldManager::get().setYieldImplementation(yield); }
    ~YieldScope() { QuvYieldManager::get().setYieldImplementation(nullptr); }
};

// A model node that works on its own members inside the bracket and tells
// when it is destroyed.
class BusyNode : public QuvChild
{
public:
    explicit BusyNode(bool& destroyed) : _destroyed(destroyed) { setModel(new osg::Group); }
    void Hint(int hint, const char*, int) override
    {
        hinted = hint;
        getTransform()->setName("hinted");
        _stillAliveWhenUsed = !_destroyed;
    }
    bool Save(const char* fileName) override
    {
        savedTo = fileName;
        _stillAliveWhenUsed = !_destroyed;
        return getModel() != nullptr;
    }
    bool usedWhileAlive() const { return _stillAliveWhenUsed; }

    int hinted = 0;
    std::string savedTo;

protected:
    ~BusyNode() override { _destroyed = true; }

private:
    bool& _destroyed;
    bool _stillAliveWhenUsed = false;
};

TEST(YieldSafety, NodeHintOutlivesARemovalInsideTheBracket)
{
    bool destroyed = false;
    int id = -1;
    {
        osg::ref_ptr<BusyNode> node = new BusyNode(destroyed);
        id = engine().AddNode(node.get(), 0, -1);
    }
    osg::ref_ptr<RemovingYield> yield = new RemovingYield([&] { engine().Node_Remove(id, true); });
    YieldScope scope(yield.get());
    engine().Node_Hint(id, 3, nullptr, 4);
    EXPECT_EQ(1, yield->begins);
    EXPECT_EQ(1, yield->ends);
    EXPECT_FALSE(context().nodes.valid(id));
    EXPECT_TRUE(destroyed);
}

TEST(YieldSafety, NodeSaveOutlivesARemovalInsideTheBracket)
{
    bool destroyed = false;
    osg::ref_ptr<BusyNode> watched;
    int id = -1;
    {
        osg::ref_ptr<BusyNode> node = new BusyNode(destroyed);
        id = engine().AddNode(node.get(), 0, -1);
    }
    osg::ref_ptr<RemovingYield> yield = new RemovingYield([&] {
        watched = static_cast<BusyNode*>(context().nodes.get(id));
        engine().Node_Remove(id, false);
        watched = nullptr; // only the member's own reference is left
    });
    YieldScope scope(yield.get());
    EXPECT_TRUE(engine().Node_Save(id, "kept.osgt"));
    EXPECT_EQ(1, yield->ends);
    EXPECT_TRUE(destroyed);
}

TEST(YieldSafety, TheNodeIsUsedBeforeItIsReleased)
{
    bool destroyed = false;
    osg::ref_ptr<BusyNode> probe;
    int id = -1;
    {
        osg::ref_ptr<BusyNode> node = new BusyNode(destroyed);
        id = engine().AddNode(node.get(), 0, -1);
    }
    BusyNode* raw = static_cast<BusyNode*>(context().nodes.get(id));
    osg::ref_ptr<RemovingYield> yield = new RemovingYield([&] {
        engine().Node_Remove(id, true);
        probe = raw; // keeps the node for the checks below only after the removal
    });
    YieldScope scope(yield.get());
    engine().Node_Hint(id, 7, nullptr, 4);
    EXPECT_TRUE(probe->usedWhileAlive());
    EXPECT_EQ(7, probe->hinted);
    EXPECT_FALSE(destroyed);
}

TEST(YieldSafety, SceneHintOutlivesARemovalInsideTheBracket)
{
    const int id = engine().AddScene();
    osg::observer_ptr<osg::Group> root = context().scenes.get(id)->GetSceneRoot();
    osg::ref_ptr<RemovingYield> yield = new RemovingYield([&] { engine().Scene_Remove(id); });
    YieldScope scope(yield.get());
    engine().Scene_Hint(id, 3);
    EXPECT_EQ(1, yield->ends);
    EXPECT_FALSE(context().scenes.valid(id));
    EXPECT_FALSE(root.valid());
}

} // namespace
