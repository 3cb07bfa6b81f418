// The statistics overlay's averages over its ring of ten frames: over the
// frames recorded so far (0 before any, and for the rate when their times sum
// to 0), and for each window over the frames that had it.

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

TEST(FrameRateOverlay, AWindowIsAveragedOverTheFramesThatHadIt)
{
    osg::ref_ptr<QuvFrameRate> overlay = new QuvFrameRate(nullptr);
    EXPECT_EQ(0.0, overlay->updateMilliseconds()) << "no frame yet";
    // Window 1 draws in two of four frames; window 0 in all.
    for (int i = 0; i < 4; ++i)
    {
        QuvFrameRate::FrameRecord record = frame(0.02);
        record.updateTime = 0.001 * (i + 1);
        record.windows.resize(i % 2 == 0 ? 1 : 2);
        record.windows[0].cullTime = 0.002;
        record.windows[0].drawTime = 0.004;
        if (record.windows.size() == 2)
        {
            record.windows[1].cullTime = 0.001 * i;
            record.windows[1].gpuTime = 0.006;
        }
        overlay->recordFrame(record, QuvRenderStats());
    }
    EXPECT_NEAR(2.5, overlay->updateMilliseconds(), 1e-9) << "over the four recorded frames";
    const std::vector<QuvFrameRate::WindowAverage> windows = overlay->windowAverages();
    ASSERT_EQ(2u, windows.size()) << "the last frame's windows";
    EXPECT_EQ(4, windows[0].count);
    EXPECT_NEAR(2.0, windows[0].cull, 1e-9);
    EXPECT_NEAR(4.0, windows[0].draw, 1e-9);
    EXPECT_EQ(2, windows[1].count);
    EXPECT_NEAR(2.0, windows[1].cull, 1e-9) << "(1 + 3) ms over its two frames";
    EXPECT_NEAR(6.0, windows[1].gpu, 1e-9);
    EXPECT_EQ(0.0, windows[1].draw);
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
