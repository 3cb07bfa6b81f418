// Hints and saves walk (and a save changes) the graph of a node or scene
// that any script thread can change: they let no other script thread in, so
// one that would remove the object meanwhile never gets the chance.

#include "render/QuvScene.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/IntrudingYield.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using quvtest::context;
using quvtest::engine;
using quvtest::IntrudingYield;

// A model node that notes what it was asked to do.
class BusyNode : public QuvChild
{
public:
    BusyNode() { setModel(new osg::Group); }
    void Hint(int hint, const char*, int) override { hinted = hint; }
    bool Save(const char* fileName) override
    {
        savedTo = fileName;
        return true;
    }
    int hinted = 0;
    std::string savedTo;
};

struct Case
{
    const char* name;
    // Runs the member on the node (or its scene, which holds only the node).
    std::function<void(int node, int scene)> member;
    // What the member did, read from the node.
    std::function<bool(const BusyNode&)> done;
};

TEST(YieldSafety, HintsAndSavesLetNoOtherScriptThreadIn)
{
    const Case cases[] = {
        {"Node_Hint", [](int node, int) { engine().Node_Hint(node, 3, nullptr, 4); },
         [](const BusyNode& n) { return n.hinted == 3; }},
        {"Node_Save", [](int node, int) { EXPECT_TRUE(engine().Node_Save(node, "kept.osgt")); },
         [](const BusyNode& n) { return n.savedTo == "kept.osgt"; }},
        {"Scene_Hint", [](int, int scene) { engine().Scene_Hint(scene, 3); }, [](const BusyNode&) { return true; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int scene = engine().AddScene();
        osg::ref_ptr<BusyNode> node = new BusyNode;
        const int id = engine().AddNode(node.get(), scene, -1);
        osg::ref_ptr<IntrudingYield> others = new IntrudingYield;
        others->atOpen = [&] {
            engine().Node_Remove(id, true);
            engine().Scene_Remove(scene);
        };
        {
            IntrudingYield::Installed installed(others.get());
            c.member(id, scene);
        }
        EXPECT_EQ(0, others->brackets);
        EXPECT_TRUE(context().nodes.valid(id));
        EXPECT_TRUE(context().scenes.valid(scene));
        EXPECT_TRUE(c.done(*node));
        engine().Node_Remove(id, true);
        engine().Scene_Remove(scene);
    }
}

} // namespace
