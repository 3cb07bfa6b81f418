#include "anim/particles/AnimationCurve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using quv::AnimationCurve;
using Key = AnimationCurve::Key;

const double infinity = std::numeric_limits<double>::infinity();

Key key(double time, double value, std::uint32_t flags, double inTangent = 0.0, double outTangent = 0.0)
{
    Key k;
    k.time = time;
    k.value = value;
    k.inTangent = inTangent;
    k.outTangent = outTangent;
    k.flags = flags;
    return k;
}

// Two keys (0, 0) and (1, 1) whose facing tangents follow the given modes.
AnimationCurve rampWith(std::uint32_t flags)
{
    AnimationCurve curve;
    curve.addKey(key(0.0, 0.0, flags));
    curve.addKey(key(1.0, 1.0, flags));
    return curve;
}

TEST(AnimationCurve, EvaluatesLinearAndHeldSegmentsAndHoldsItsEnds)
{
    const AnimationCurve linear = rampWith(AnimationCurve::LinearIn | AnimationCurve::LinearOut);
    const AnimationCurve held = rampWith(AnimationCurve::ConstantIn | AnimationCurve::ConstantOut);
    struct Case { double x; double linear; double held; };
    const Case cases[] = {
        {-1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.25, 0.25, 0.0}, {0.5, 0.5, 0.0},
        {1.0, 1.0, 0.0}, // a held segment changes only after its end key's time
        {1.5, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(c.linear, linear.evaluate(c.x));
        EXPECT_DOUBLE_EQ(c.held, held.evaluate(c.x));
    }
}

TEST(AnimationCurve, EvaluatesTheCubicOfItsTangentsAndNeedsNoKeyForZero)
{
    AnimationCurve curve;
    EXPECT_DOUBLE_EQ(0.0, curve.evaluate(0.3));
    curve.addKey(key(2.0, 7.0, AnimationCurve::FreeIn | AnimationCurve::FreeOut));
    EXPECT_DOUBLE_EQ(7.0, curve.evaluate(-5.0));
    EXPECT_DOUBLE_EQ(7.0, curve.evaluate(9.0));

    // Flat tangents at both ends give the smooth step 3s^2 - 2s^3.
    const AnimationCurve step = rampWith(AnimationCurve::FreeIn | AnimationCurve::FreeOut);
    EXPECT_DOUBLE_EQ(0.15625, step.evaluate(0.25));
    EXPECT_DOUBLE_EQ(0.5, step.evaluate(0.5));
    EXPECT_DOUBLE_EQ(0.84375, step.evaluate(0.75));

    // Tangents are per time unit: a segment of length 2 with slope 1 at both ends is a line.
    AnimationCurve wide;
    wide.addKey(key(0.0, 0.0, AnimationCurve::FreeIn | AnimationCurve::FreeOut, 1.0, 1.0));
    wide.addKey(key(2.0, 2.0, AnimationCurve::FreeIn | AnimationCurve::FreeOut, 1.0, 1.0));
    EXPECT_NEAR(0.5, wide.evaluate(0.5), 1e-12);
    EXPECT_NEAR(1.5, wide.evaluate(1.5), 1e-12);
}

TEST(AnimationCurve, MiddleKeyOfASmoothCurveIsSmoothAndAllThreeKeysRecomputed)
{
    AnimationCurve curve = rampWith(AnimationCurve::Smooth);
    EXPECT_DOUBLE_EQ(1.0, curve.getKeys()[0].outTangent);
    EXPECT_DOUBLE_EQ(1.0, curve.getKeys()[1].inTangent);

    EXPECT_EQ(1u, curve.addKey(0.5, 2.0));
    const auto& keys = curve.getKeys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(std::uint32_t(AnimationCurve::Smooth), keys[1].flags);
    const double expected[3] = {4.0, 1.0, -2.0}; // slope to the next, mean of both, slope from the previous
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(expected[i], keys[i].inTangent);
        EXPECT_DOUBLE_EQ(expected[i], keys[i].outTangent);
    }
}

TEST(AnimationCurve, AddedKeysTakeFlagsFromTheirNeighbours)
{
    const std::uint32_t free = AnimationCurve::FreeIn | AnimationCurve::FreeOut;
    const std::uint32_t linear = AnimationCurve::LinearIn | AnimationCurve::LinearOut;
    const std::uint32_t held = AnimationCurve::ConstantIn | AnimationCurve::ConstantOut;
    struct Case { const char* name; std::uint32_t left; std::uint32_t right; double time; std::uint32_t expected; };
    const Case cases[] = {
        {"first before linear", linear, linear, -1.0, linear},
        {"first before held", held, held, -1.0, held},
        {"first before free", free, free, -1.0, free},
        {"first before joined", AnimationCurve::Joined, AnimationCurve::Joined, -1.0, AnimationCurve::Joined},
        {"last after linear", linear, linear, 2.0, linear},
        {"last after held", held, held, 2.0, held},
        {"middle between joined", AnimationCurve::Joined, AnimationCurve::Joined, 0.5, AnimationCurve::Joined},
        {"middle linear then held", linear, held, 0.5, AnimationCurve::LinearIn | AnimationCurve::ConstantOut},
        {"middle held then linear", held, linear, 0.5, AnimationCurve::ConstantIn | AnimationCurve::LinearOut},
        {"middle smooth then joined", AnimationCurve::Smooth, AnimationCurve::Joined, 0.5, free},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationCurve curve;
        curve.addKey(key(0.0, 0.0, c.left));
        curve.addKey(key(1.0, 1.0, c.right));
        std::size_t index = curve.addKey(c.time, 0.5);
        EXPECT_EQ(c.expected, curve.getKeys()[index].flags);
    }
    AnimationCurve alone;
    alone.addKey(3.0, 1.0);
    EXPECT_EQ(std::uint32_t(AnimationCurve::Joined), alone.getKeys()[0].flags);
}

TEST(AnimationCurve, KeyAddedOnACurvedSegmentTakesItsSlope)
{
    AnimationCurve curve = rampWith(AnimationCurve::FreeIn | AnimationCurve::FreeOut);
    curve.addKey(0.25, 0.15625);
    const Key& middle = curve.getKeys()[1];
    EXPECT_EQ(std::uint32_t(AnimationCurve::FreeIn | AnimationCurve::FreeOut), middle.flags);
    EXPECT_DOUBLE_EQ(1.125, middle.inTangent); // the smooth step's slope 6s - 6s^2 at 1/4
    EXPECT_DOUBLE_EQ(1.125, middle.outTangent);
}

TEST(AnimationCurve, KeyAtAnExistingTimeReplacesItFlagsIncluded)
{
    AnimationCurve curve = rampWith(AnimationCurve::Smooth);
    const std::uint32_t held = AnimationCurve::ConstantIn | AnimationCurve::ConstantOut;
    EXPECT_EQ(1u, curve.addKey(key(1.0, 5.0, held, 3.0, 3.0)));
    ASSERT_EQ(2u, curve.getKeys().size());
    const Key& replaced = curve.getKeys()[1];
    EXPECT_DOUBLE_EQ(5.0, replaced.value);
    EXPECT_EQ(held, replaced.flags);
    EXPECT_TRUE(std::isinf(replaced.inTangent));
    EXPECT_DOUBLE_EQ(3.0, replaced.outTangent); // no later key: its out side is left alone
}

TEST(AnimationCurve, NormalisesTangentFlags)
{
    struct Case { std::uint32_t given; std::uint32_t normalised; };
    const Case cases[] = {
        {0x03, 0x01}, {0x06, 0x02}, {0x00, 0x0C}, {0x50, 0x18}, {0xC0, 0xC0}, {0xF0, 0x30}, {0x84, 0x84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(c.normalised, AnimationCurve::normaliseTangentFlags(c.given));
    }
}

TEST(AnimationCurve, TangentModeChangeUpdatesThatKeyOnly)
{
    AnimationCurve curve = rampWith(AnimationCurve::FreeIn | AnimationCurve::FreeOut);
    curve.setKeyTangentMode(0, AnimationCurve::LinearOut | AnimationCurve::LinearIn);
    EXPECT_EQ(0x30u, curve.getKeys()[0].flags);
    EXPECT_DOUBLE_EQ(1.0, curve.getKeys()[0].outTangent);
    EXPECT_DOUBLE_EQ(0.0, curve.getKeys()[1].inTangent);

    curve.setKeyTangentMode(1, AnimationCurve::ConstantIn);
    EXPECT_EQ(0x48u, curve.getKeys()[1].flags);
    EXPECT_DOUBLE_EQ(0.0, curve.evaluate(1.0));

    const AnimationCurve before = curve;
    curve.setKeyTangentMode(7, AnimationCurve::Smooth);
    EXPECT_EQ(before, curve);
}

TEST(AnimationCurve, JoinedTangentsBecomeEqual)
{
    struct Case { double in; double out; double joined; };
    const Case cases[] = {{1.0, 3.0, 2.0}, {2.0, infinity, 2.0}, {infinity, 3.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        AnimationCurve curve;
        curve.addKey(key(0.0, 1.0, AnimationCurve::Joined, c.in, c.out));
        EXPECT_DOUBLE_EQ(c.joined, curve.getKeys()[0].inTangent);
        EXPECT_DOUBLE_EQ(c.joined, curve.getKeys()[0].outTangent);
    }
}

TEST(AnimationCurve, ScalingScalesValuesAndUserTangentsButKeepsHeldOnes)
{
    AnimationCurve curve;
    curve.addKey(key(0.0, 1.0, AnimationCurve::FreeIn | AnimationCurve::ConstantOut, 2.0));
    curve.addKey(key(1.0, 2.0, AnimationCurve::LinearIn | AnimationCurve::FreeOut, 0.0, 4.0));
    curve.addKey(key(2.0, 4.0, AnimationCurve::Joined, 5.0, 5.0));
    curve.scaleValues(2.0);
    const auto& keys = curve.getKeys();
    EXPECT_DOUBLE_EQ(2.0, keys[0].value);
    EXPECT_DOUBLE_EQ(4.0, keys[0].inTangent);
    EXPECT_TRUE(std::isinf(keys[0].outTangent));
    EXPECT_DOUBLE_EQ(4.0, keys[1].value);
    EXPECT_DOUBLE_EQ(2.0, keys[1].inTangent); // linear: recomputed from the scaled values
    EXPECT_DOUBLE_EQ(8.0, keys[1].outTangent);
    EXPECT_DOUBLE_EQ(8.0, keys[2].value);
    EXPECT_DOUBLE_EQ(10.0, keys[2].inTangent);

    const AnimationCurve scaled = curve;
    curve.scaleValues(1.0);
    EXPECT_EQ(scaled, curve);
}

TEST(AnimationCurve, SetKeysReaddsOnlyWhenTheListDiffers)
{
    AnimationCurve curve = rampWith(AnimationCurve::Smooth);
    std::vector<Key> keys = curve.getKeys();
    keys[0].outTangent = 9.0; // off the smooth slope: a re-add would recompute it
    AnimationCurve same;
    same.setKeys(keys);
    EXPECT_DOUBLE_EQ(1.0, same.getKeys()[0].outTangent);

    same.setKeys(same.getKeys());
    EXPECT_EQ(rampWith(AnimationCurve::Smooth), same);

    keys.push_back(key(2.0, 3.0, 0));
    same.setKeys(keys);
    ASSERT_EQ(3u, same.getKeys().size());
    EXPECT_DOUBLE_EQ(1.5, same.getKeys()[1].outTangent);
}

TEST(AnimationCurve, DisplayRangeIsStoredAbsolute)
{
    AnimationCurve curve;
    EXPECT_DOUBLE_EQ(1.0, curve.getDisplayRange());
    curve.setDisplayRange(-3.5);
    EXPECT_DOUBLE_EQ(3.5, curve.getDisplayRange());
}

} // namespace
