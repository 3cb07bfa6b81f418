// The statistics overlay's rate over its ring of ten frames: averaged over
// the frames recorded so far, 0 before any and when their times sum to 0.

#include "gui/QuvFrameRate.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

namespace {

QuvFrameRate::FrameRecord frame(double seconds)
{
    QuvFrameRate::FrameRecord record;
    record.frameTime = seconds;
    return record;
}

TEST(FrameRateOverlay, TheRateAveragesTheRecordedFramesOnly)
{
    osg::ref_ptr<QuvFrameRate> overlay = new QuvFrameRate(nullptr);
    EXPECT_EQ(0, overlay->getMode());
    EXPECT_EQ(0.0, overlay->frameRate()) << "no frame yet";

    overlay->recordFrame(frame(0.0), QuvRenderStats());
    EXPECT_EQ(0.0, overlay->frameRate()) << "times that sum to 0";

    overlay->recordFrame(frame(0.04), QuvRenderStats());
    EXPECT_DOUBLE_EQ(50.0, overlay->frameRate()) << "two frames in 0.04 s, not ten";

    // Twelve more: only the last ten count.
    for (int i = 0; i < 2; ++i)
        overlay->recordFrame(frame(1.0), QuvRenderStats());
    for (int i = 0; i < 10; ++i)
        overlay->recordFrame(frame(0.01), QuvRenderStats());
    EXPECT_NEAR(100.0, overlay->frameRate(), 1e-9);
}

TEST(FrameRateOverlay, DrawingWithoutAStateOrInModeZeroDoesNothing)
{
    osg::ref_ptr<QuvFrameRate> overlay = new QuvFrameRate(nullptr);
    overlay->draw(640, 480);
    overlay->setMode(2);
    overlay->draw(640, 480);
    EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), overlay->lastBox());
    EXPECT_TRUE(overlay->isShown());
}

} // namespace
