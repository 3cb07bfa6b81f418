// The viewer's frame clock and the queries that need no window.

#include "core/Clock.h"
#include "platform/Thread.h"
#include "render/QuvViewer.h"

#include <gtest/gtest.h>

namespace {

class ViewerClock : public ::testing::Test
{
protected:
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
};

TEST_F(ViewerClock, TheFirstFrameIsFrameOneAtTheSecondsSinceConstruction)
{
    const double before = quv::getTime();
    osg::ref_ptr<QuvViewer> fresh = new QuvViewer;
    EXPECT_EQ(0, fresh->getFrameNumber());
    fresh->beginFrame();
    const double after = quv::getTime();
    EXPECT_EQ(1, fresh->getFrameNumber());
    EXPECT_EQ(1u, fresh->getFrameStamp()->getFrameNumber());
    EXPECT_GE(fresh->getTimeStamp(), 0.0);
    EXPECT_LE(fresh->getTimeStamp(), after - before);
    EXPECT_DOUBLE_EQ(fresh->getTimeStamp(), fresh->getElapsed());
    EXPECT_DOUBLE_EQ(fresh->getTimeStamp(), fresh->getFrameStamp()->getSimulationTime());
}

TEST_F(ViewerClock, TheRenderLoopRestartsTimeButKeepsFramesAndItsFirstStart)
{
    EXPECT_EQ(0.0, viewer->getTimeSinceMainLoopStarted());
    viewer->beginFrame();
    viewer->beginFrame();
    quv::platform::sleepSeconds(0.02);
    const double beforeLoop = quv::getTime();
    viewer->beginRenderLoop();
    viewer->beginFrame();
    EXPECT_EQ(3, viewer->getFrameNumber());
    // Counted again from the loop's start: the sleep before it is not in it.
    EXPECT_LE(viewer->getTimeStamp(), quv::getTime() - beforeLoop);

    const double sinceFirst = viewer->getTimeSinceMainLoopStarted();
    EXPECT_GT(sinceFirst, 0.0);
    viewer->beginRenderLoop();
    EXPECT_GE(viewer->getTimeSinceMainLoopStarted(), sinceFirst); // the first start is kept
}

TEST_F(ViewerClock, PausesNestAndReasonsAddUp)
{
    viewer->beginPause();
    viewer->beginPause();
    EXPECT_TRUE(viewer->isPaused());
    viewer->endPause();
    EXPECT_TRUE(viewer->isPaused());
    viewer->setTimePaused(1, "menu");
    viewer->endPause();
    EXPECT_TRUE(viewer->isPaused()); // the reason still holds it
    viewer->setTimePaused(-1, "menu");
    EXPECT_FALSE(viewer->isPaused());
    viewer->endPause(); // at 0: nothing
    viewer->setTimePaused(0, "never held");
    EXPECT_FALSE(viewer->isPaused());
    viewer->setTimePaused(1, nullptr); // a null name is the empty name
    viewer->setTimePaused(0, "");
    EXPECT_FALSE(viewer->isPaused());
}

TEST_F(ViewerClock, APauseFreezesTimeAndIsNotCounted)
{
    const double beforeFirst = quv::getTime();
    viewer->beginFrame();
    const double frozen = viewer->getTimeStamp();
    viewer->beginPause();
    const double pauseSure = quv::getTime();
    viewer->beginFrame();
    EXPECT_EQ(frozen, viewer->getTimeStamp());
    EXPECT_EQ(0.0, viewer->getElapsed());
    quv::platform::sleepSeconds(0.03);
    viewer->beginFrame();
    EXPECT_EQ(frozen, viewer->getTimeStamp());
    EXPECT_EQ(0.0, viewer->getFrameStamp()->getSimulationDelta());

    const double resumeSure = quv::getTime();
    viewer->endPause();
    viewer->beginFrame();
    const double after = quv::getTime();
    // At least the span between pauseSure and resumeSure was paused, so it
    // cannot show in the time stamp.
    EXPECT_LE(viewer->getTimeStamp() - frozen, (after - beforeFirst) - (resumeSure - pauseSure) + 1e-9);
    EXPECT_GT(viewer->getTimeStamp(), frozen);
}

TEST_F(ViewerClock, SetTimeStampReachesTheFrameStamp)
{
    viewer->setTimeStamp(12.5, 0.25);
    EXPECT_EQ(12.5, viewer->getTimeStamp());
    EXPECT_EQ(0.25, viewer->getElapsed());
    EXPECT_EQ(12.5, viewer->getFrameStamp()->getReferenceTime());
    EXPECT_EQ(0.25, viewer->getFrameStamp()->getSimulationDelta());
}

TEST_F(ViewerClock, StatisticsAreRecordedOnlyWhenEnabled)
{
    viewer->beginFrame();
    viewer->beginDraw();
    viewer->endDraw();
    viewer->endFrame();
    EXPECT_EQ(0.0, viewer->getStatPostDrawTime());
    viewer->setStatisticsEnabled(true);
    viewer->beginFrame();
    viewer->beginDraw();
    const double beforeEnd = quv::getTime();
    viewer->endDraw();
    viewer->endFrame();
    const double afterEnd = quv::getTime();
    EXPECT_GE(viewer->getStatPostDrawTime(), 0.0);
    EXPECT_LE(viewer->getStatPostDrawTime(), afterEnd - beforeEnd); // a span, not a clock reading
    EXPECT_GE(viewer->getStatUpdateTime(), 0.0);
}

TEST(ViewerMouse, PositionsNormaliseWithoutDividingByZero)
{
    struct Case
    {
        int px, py, width, height;
        float x, y;
    };
    const Case cases[] = {
        {0, 0, 800, 600, 0.0f, 1.0f},
        {799, 599, 800, 600, 1.0f, 0.0f},
        {0, 0, 1, 1, 0.0f, 0.0f},    // a one-pixel window
        {5, 0, 11, 1, 0.5f, 0.0f},   // one pixel high
    };
    for (const Case& c : cases)
    {
        float x = -1, y = -1;
        QuvViewer::normalisedPosition(c.px, c.py, c.width, c.height, x, y);
        EXPECT_FLOAT_EQ(c.x, x) << c.px << "," << c.py << " in " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(c.y, y) << c.px << "," << c.py << " in " << c.width << "x" << c.height;
    }
}

TEST(ViewerKeys, WithoutTheSystemTheInputHandlersTableAnswers)
{
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
    QuvInputHandler* input = viewer->getRenderSurface()->getInputHandler();
    input->keyDown('a', 'A', 0, 0.0);
    EXPECT_TRUE(viewer->isKeyDown('a', false));
    EXPECT_TRUE(viewer->isKeyDown('A', false));
    EXPECT_FALSE(viewer->isKeyDown('b', false));
    EXPECT_FALSE(viewer->isKeyDown(0xFFFE, false)); // no virtual key
    EXPECT_FALSE(viewer->isKeyDown(0xE9, false));   // no key types it
    EXPECT_EQ(0x1B, viewer->keyCharToCode(0xFF1B));
    EXPECT_EQ(0xFF1B, viewer->keyCodeToChar(0x1B));
    EXPECT_EQ(0u, viewer->getMouseButtonState(false));
}

TEST(ViewerSurface, StartsWithTheEnginesTitleAndNoWindow)
{
    osg::ref_ptr<QuvViewer> viewer = new QuvViewer;
    EXPECT_EQ("winquv", viewer->getRenderSurface()->getWindowName());
    EXPECT_FALSE(viewer->isRealized());
    EXPECT_EQ(0u, viewer->getRenderSurface()->getWindow());
}

} // namespace
