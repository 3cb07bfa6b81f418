// A box linked to an animation path, drawn for real: set to times on the
// paused path it moves as far across the picture as the same box placed by
// hand, and unpaused once it runs to the end and rests there.

#include "core/Quv.h"
#include "tests/anim/DisplayTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <optional>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

constexpr float kAhead = 10.0f;

class PathFollowDrawing : public avatartest::DrawingTest
{
protected:
    int addBox()
    {
        const int id = engine().AddChild(0, -1, QUV_BUILD_DIR "/samples/box.osgt", 0);
        added.push_back(id);
        return id;
    }

    // The horizontal centre of the box's pixels; none when the box is not seen.
    std::optional<double> boxCentroid()
    {
        const auto points = grid(2);
        const auto pixels = frame(points);
        double sum = 0.0;
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (!isClear(pixels[i]))
            {
                sum += points[i].first;
                ++count;
            }
        if (count == 0)
            return std::nullopt;
        return sum / count;
    }
};

TEST_F(PathFollowDrawing, TheLinkedBoxMovesAsFarAsTheSameBoxPlacedByHand)
{
    if (!started())
        GTEST_SKIP() << "no window";
    const int box = addBox();
    ASSERT_GE(box, 0);
    engine().Node_SetTranslation(box, 1.0f, avatartest::kEyeHeight, kAhead, 0);
    const auto placedAt1 = boxCentroid();
    engine().Node_SetTranslation(box, 3.0f, avatartest::kEyeHeight, kAhead, 0);
    const auto placedAt3 = boxCentroid();
    ASSERT_TRUE(placedAt1 && placedAt3);
    ASSERT_GT(*placedAt3 - *placedAt1, 4.0);

    const int path = engine().AddAnimationPath();
    for (const auto& [time, x] : {std::pair{0.0f, 0.0f}, std::pair{2.0f, 4.0f}})
    {
        const int point = engine().AddControlPoint();
        engine().ControlPoint_SetData(point, 0, x, avatartest::kEyeHeight, kAhead, 0.0f);
        engine().Path_AddControlPoint(path, point, time);
    }
    ASSERT_GE(engine().Link_Create(engine().Linkable_Get(path, 4), engine().Linkable_Get(box, 0), 0), 0);
    engine().Path_SetTime(path, 0.5f);
    const auto at05 = boxCentroid();
    engine().Path_SetTime(path, 1.5f);
    const auto at15 = boxCentroid();
    ASSERT_TRUE(at05 && at15);
    EXPECT_NEAR(*placedAt3 - *placedAt1, *at15 - *at05, 2.0);
    EXPECT_NEAR(*placedAt1, *at05, 2.0);

    engine().Path_SetPaused(path, 0);
    for (int i = 0; i < 8; ++i)
        frame();
    float p[3];
    engine().Node_GetTranslation(box, p, 0);
    EXPECT_FLOAT_EQ(4.0f, p[0]);
    EXPECT_FLOAT_EQ(2.0f, engine().Path_GetTime(path));
    engine().Path_Remove(path, true);
}

} // namespace
