// Hints walk the graph of a node or scene that any script thread can change:
// they let no other script thread in, so one that would remove the object
// meanwhile never gets the chance. A save lets other script threads run
// while it writes, and writes what the model was when the save began.

#include "render/QuvScene.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/scene/SceneEngine.h"
#include "tests/scene/SharingModel.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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
    int hinted = 0;
};

struct Case
{
    const char* name;
    // Runs the member on the node (or its scene, which holds only the node).
    std::function<void(int node, int scene)> member;
    // What the member did, read from the node.
    std::function<bool(const BusyNode&)> done;
};

TEST(YieldSafety, HintsLetNoOtherScriptThreadIn)
{
    const Case cases[] = {
        {"Node_Hint", [](int node, int) { engine().Node_Hint(node, 3, nullptr, 4); },
         [](const BusyNode& n) { return n.hinted == 3; }},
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

// Two script threads and the lock they share, as the script bridge runs
// them: this thread holds the lock while it runs engine code; the outermost
// bracket hands the lock to a second thread, which runs `step` on its own
// while this thread works on, and takes it back when the bracket closes.
class SecondScriptThread : public QuvYieldImplementation
{
public:
    explicit SecondScriptThread(std::function<void()> step) : _step(std::move(step)) { _lock.lock(); }
    ~SecondScriptThread() override { _lock.unlock(); }

    void beginYield() override
    {
        if (_depth++ > 0)
            return;
        ++brackets;
        _lock.unlock();
        _thread = std::thread([this] {
            std::lock_guard<std::mutex> hold(_lock);
            _step();
            ++steps;
        });
    }
    void endYield() override
    {
        if (_depth == 0 || --_depth > 0)
            return;
        _thread.join();
        _lock.lock();
    }

    int brackets = 0;
    int steps = 0;

private:
    std::function<void()> _step;
    std::mutex _lock;
    std::thread _thread;
    int _depth = 0;
};

TEST(YieldSafety, ASaveWritesWhileAnotherScriptThreadChangesAndRemovesTheModel)
{
    quvtest::TempDir folder;
    const std::string expected = folder.file("expected.osgt");
    ASSERT_TRUE(quvtest::saveInPlace(*quvtest::sharingModel().root, expected));

    const int scene = engine().AddScene();
    quvtest::SharingModel model = quvtest::sharingModel();
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(model.root.get());
    const int id = engine().AddNode(node.get(), scene, -1);
    osg::StateSet& shared = *model.shared;
    osg::Group* root = model.root.get();
    osg::observer_ptr<osg::Group> live = root;
    model = quvtest::SharingModel{};
    node = nullptr;

    osg::ref_ptr<SecondScriptThread> other = new SecondScriptThread([&] {
        // The model is whole while the file is written: nothing was taken off it.
        EXPECT_NE(nullptr, shared.getAttribute(static_cast<osg::StateAttribute::Type>(10001)));
        const auto* texMat = shared.getTextureAttribute(1, osg::StateAttribute::TEXMAT);
        EXPECT_TRUE(texMat && texMat->getUpdateCallback());
        // What commands change in place, changed; then the node goes.
        auto* material = dynamic_cast<osg::Material*>(shared.getAttribute(osg::StateAttribute::MATERIAL));
        ASSERT_NE(nullptr, material);
        material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
        auto* texture = dynamic_cast<osg::Texture*>(shared.getTextureAttribute(0, osg::StateAttribute::TEXTURE));
        ASSERT_NE(nullptr, texture);
        osg::Image* image = texture->getImage(0);
        std::memset(image->data(), 0, image->getTotalSizeInBytes());
        auto* geometry = root->getChild(0)->asGroup()->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
        (*static_cast<osg::Vec3Array*>(geometry->getVertexArray()))[1] = osg::Vec3(5.0f, 5.0f, 5.0f);
        root->getChild(0)->setName("renamed");
        root->removeChild(1u);
        engine().Node_Remove(id, true);
        engine().Scene_Remove(scene);
    });
    const std::string saved = folder.file("saved.osgt");
    QuvYieldManager::get().setYieldImplementation(other.get());
    EXPECT_TRUE(engine().Node_Save(id, saved.c_str()));
    QuvYieldManager::get().setYieldImplementation(nullptr);
    EXPECT_EQ(1, other->brackets);
    EXPECT_EQ(1, other->steps);
    EXPECT_FALSE(context().nodes.valid(id));
    EXPECT_FALSE(live.valid()) << "the removed model is freed";
    const std::string bytes = quvtest::readBytes(saved);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == quvtest::readBytes(expected)) << "the file holds the model as it was when the save began";
}

} // namespace
