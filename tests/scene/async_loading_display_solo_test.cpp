// Asynchronous loading on a running engine: status 1 at once, the model in
// place a few frames later with one "ASYNC_EVENT", failures, cancellation by
// removal while the read is held, lights of loaded models made on the main
// thread, and loads into textures.

#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "scene/QuvAsyncLoadManager.h"
#include "scene/QuvNode.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/scene/AsyncTestSupport.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/scene/LoaderTestSupport.h"

#include <osg/Image>
#include <osg/Texture2D>
#include <osgDB/WriteFile>

#include <thread>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install();

using quvtest::AsyncRecorder;
using Delivery = AsyncRecorder::Delivery;

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

class AsyncLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        if (!engine().IsInitialized())
        {
            ASSERT_TRUE(engine().Init(0));
            engine().BeginRenderLoop();
        }
        _global = new AsyncRecorder("global", _trace);
        QuvEventManager::get().addHandler(ASYNC_EVENT, _global.get(), 0);
    }
    void TearDown() override
    {
        if (_global)
            QuvEventManager::get().removeHandler(ASYNC_EVENT, _global.get());
    }

    // Frames until the condition holds, a few milliseconds apart; the loader
    // thread may lag on a loaded machine, so only a hang guard ends the wait.
    bool framesUntil(const std::function<bool()>& condition)
    {
        return quvtest::waitFor([&] {
            quvtest::frame(engine());
            if (condition())
                return true;
            quv::platform::sleepSeconds(0.005);
            return false;
        });
    }

    // Puts the test reader, whose reads a latch can hold, among the installation's plug-ins.
    static void installTestReader()
    {
        quvtest::InstallationEnvironment::copyPlugin(
            "osgdb_quvtest.so",
            installation->folder(installation->installation(), "bin/osgPlugins-" + std::string(osgGetVersion())));
    }

    // Lets the held read finish, then runs frames enough for the loader to
    // deliver whatever it still would.
    void releaseHeldRead()
    {
        quvtest::releaseReaderLatch();
        ASSERT_TRUE(quvtest::waitFor([] { return quvtest::readerLatchWaiting() == 0; }));
        for (int i = 0; i < 20; ++i)
        {
            quvtest::frame(engine());
            quv::platform::sleepSeconds(0.002);
        }
    }

    // Frames until the node's status is no longer 1.
    bool loaded(int id)
    {
        return framesUntil([id] { return QuvEngineState::get().context().nodes.get(id)->GetAsyncStatus() != 1; });
    }

    std::vector<Delivery> _trace;
    osg::ref_ptr<AsyncRecorder> _global;
};

TEST_F(AsyncLoading, TheNodeComesAtOnceAndItsModelAFewFramesLater)
{
    quvtest::writeModel(*quvtest::zUpBox(), "box.osgt");
    const int id = engine().AddChild(0, -1, "box.osgt", 0x20);
    ASSERT_NE(-1, id);
    EXPECT_EQ(1, engine().Node_GetAsyncStatus(id));
    osg::ref_ptr<AsyncRecorder> own = new AsyncRecorder("node", _trace);
    context().nodes.get(id)->addEventHandler(ASYNC_EVENT, own.get(), 0);

    ASSERT_TRUE(loaded(id));
    EXPECT_EQ(2, engine().Node_GetAsyncStatus(id));
    for (int i = 0; i < 3; ++i)
        quvtest::frame(engine());
    EXPECT_EQ((std::vector<Delivery>{{"node", id, 1, 2}, {"global", id, 1, 2}}), _trace);
    const auto sizes = quvtest::boxSizes(engine(), id);
    EXPECT_NEAR(1.0f, sizes[0], 1e-5);
    EXPECT_NEAR(3.0f, sizes[1], 1e-5);
    EXPECT_NEAR(2.0f, sizes[2], 1e-5);
    // No cache entry from an asynchronous add.
    EXPECT_EQ(0u, context().modelCache.count("box.osgt"));
}

TEST_F(AsyncLoading, AMissingFileFailsWithOneEvent)
{
    const int id = engine().AddChild(0, -1, "missing.osgt", 0x20);
    ASSERT_NE(-1, id);
    ASSERT_TRUE(loaded(id));
    EXPECT_EQ(3, engine().Node_GetAsyncStatus(id));
    for (int i = 0; i < 3; ++i)
        quvtest::frame(engine());
    EXPECT_EQ((std::vector<Delivery>{{"global", id, 1, 3}}), _trace);
}

TEST_F(AsyncLoading, BuffersLoadAsynchronouslyToo)
{
    quvtest::writeModel(*quvtest::zUpBox(), "buffer.osgt");
    const std::string bytes = quvtest::readBytes("buffer.osgt");
    const int id = engine().AddChildFromBuffer(0, -1, "buffer.osgt", bytes.data(), bytes.size(), 0x20);
    ASSERT_NE(-1, id);
    ASSERT_TRUE(loaded(id));
    EXPECT_EQ(2, engine().Node_GetAsyncStatus(id));
    EXPECT_NEAR(3.0f, quvtest::boxSizes(engine(), id)[1], 1e-5);
}

TEST_F(AsyncLoading, RemovingTheNodeWhileItsReadIsHeldCancelsIt)
{
    installTestReader();
    std::ofstream("held.quvtest") << "latch\n";
    quvtest::armReaderLatch();
    const int id = engine().AddChild(0, -1, "held.quvtest", 0x20);
    ASSERT_NE(-1, id);
    ASSERT_TRUE(quvtest::waitForLatchedRead());

    EXPECT_TRUE(engine().Node_Remove(id, false));
    EXPECT_EQ((std::vector<Delivery>{{"global", id, 1, 0}}), _trace);

    ASSERT_NO_FATAL_FAILURE(releaseHeldRead());
    EXPECT_EQ(1u, _trace.size());
}

TEST_F(AsyncLoading, RemovingATextureWhileItsImageIsHeldCancelsIt)
{
    installTestReader();
    std::ofstream("held_image.quvtest") << "latch\n";
    quvtest::armReaderLatch();
    osg::ref_ptr<QuvTexture> texture = new QuvTexture;
    texture->SetTexture(new osg::Texture2D);
    const int id = context().textures.addObject(texture.get());
    QuvAsyncLoadManager::get().loadTexture(texture.get(), "held_image.quvtest", nullptr, 0, 0, 0x20);
    ASSERT_TRUE(quvtest::waitForLatchedRead());

    EXPECT_TRUE(engine().Tex_Remove(id, 0));
    EXPECT_EQ((std::vector<Delivery>{{"global", id, 15, 0}}), _trace);
    EXPECT_EQ(0, texture->GetAsyncStatus());

    ASSERT_NO_FATAL_FAILURE(releaseHeldRead());
    EXPECT_EQ(1u, _trace.size());
    EXPECT_EQ(nullptr, dynamic_cast<osg::Texture2D*>(texture->GetTexture())->getImage());
}

TEST_F(AsyncLoading, ALoadedModelsLightIsMadeOnTheMainThread)
{
    quvtest::writeModel(*quvtest::lampModel(), "lamp.osgt");
    quvtest::LoadHandlerScope handlers;
    const int id = engine().AddChild(0, -1, "lamp.osgt", 0x20);
    ASSERT_TRUE(loaded(id));
    EXPECT_EQ(2, engine().Node_GetAsyncStatus(id));
    EXPECT_EQ((std::vector<std::string>{"light lamp"}), handlers.handler->calls());
    EXPECT_EQ((std::vector<std::thread::id>{std::this_thread::get_id()}), handlers.handler->threads());
    EXPECT_EQ(15, engine().Node_GetType(engine().Node_GetChild(id, "lamp", 0)));
}

TEST_F(AsyncLoading, ASecondLoadIntoATextureCancelsTheFirst)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    ASSERT_TRUE(osgDB::writeImageFile(*image, "image.rgba"));
    osg::ref_ptr<QuvTexture> texture = new QuvTexture;
    texture->SetTexture(new osg::Texture2D);
    const int id = context().textures.addObject(texture.get());

    QuvAsyncLoadManager::get().loadTexture(texture.get(), "image.rgba", nullptr, 0, 0, 0x20);
    QuvAsyncLoadManager::get().loadTexture(texture.get(), "image.rgba", nullptr, 0, 0, 0x20);
    EXPECT_EQ((std::vector<Delivery>{{"global", id, 15, 0}}), _trace);
    EXPECT_EQ(1, texture->GetAsyncStatus());
    ASSERT_TRUE(framesUntil([&] { return texture->GetAsyncStatus() != 1; }));
    EXPECT_EQ((std::vector<Delivery>{{"global", id, 15, 0}, {"global", id, 15, 2}}), _trace);
    auto* texture2D = dynamic_cast<osg::Texture2D*>(texture->GetTexture());
    ASSERT_NE(nullptr, texture2D->getImage());
    EXPECT_EQ(4, texture2D->getImage()->s());
}

} // namespace
