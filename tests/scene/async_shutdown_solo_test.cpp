// Destroying the engine while asynchronous loads are pending, one of them in
// the middle of its read, sends no "ASYNC_EVENT" and waits for the read.

#include "core/EventIds.h"
#include "events/QuvEventManager.h"
#include "platform/Thread.h"
#include "tests/scene/AsyncTestSupport.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/scene/LoaderTestSupport.h"

#include <osg/Version>

#include <thread>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

using quvtest::AsyncRecorder;

TEST(AsyncShutdown, PendingLoadsEndWithoutEvents)
{
    Quv& engine = quvtest::InstallationEnvironment::engine();
    quvtest::InstallationEnvironment::copyPlugin(
        "osgdb_quvtest.so",
        installation->folder(installation->installation(), "bin/osgPlugins-" + std::string(osgGetVersion())));
    std::ofstream("held.quvtest") << "latch\n";
    quvtest::writeModel(*quvtest::zUpBox(), "queued.osgt");

    std::vector<AsyncRecorder::Delivery> trace;
    osg::ref_ptr<AsyncRecorder> recorder = new AsyncRecorder("global", trace);
    QuvEventManager::get().addHandler(ASYNC_EVENT, recorder.get(), 0);
    ASSERT_NE(-1, engine.AddChild(0, -1, "held.quvtest", 0x20));
    ASSERT_NE(-1, engine.AddChild(0, -1, "queued.osgt", 0x20));
    ASSERT_TRUE(quvtest::waitForLatchedRead());

    // The read is let go only while the engine waits for its worker.
    std::thread releaser([] {
        quv::platform::sleepSeconds(0.05);
        quvtest::releaseReaderLatch();
    });
    Quv::instance(true);
    releaser.join();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(0, quvtest::readerLatchWaiting());
}

} // namespace
