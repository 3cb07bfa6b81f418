#include "anim/particles/ParticleValue.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using quvfx::ParticleColorValue;
using quvfx::ParticleValue;
using quvfx::particleRandom;

TEST(ParticleRandom, MatchesTheHashForFixedSeedsAndSalts)
{
    // Computed once, outside this code, from the integer hash written out.
    struct Case { unsigned seed; unsigned salt; double expected; };
    const Case cases[] = {
        {0u, 0u, 0.0},
        {1u, 0u, 0.191972473448136},
        {0u, 1u, 0.08837087501035325},
        {12345u, 7u, 0.44182404234116524},
        {4294967295u, 3u, 0.9291362841448598},
        {42u, 100u, 0.43094466240865753},
        {2026u, 0xdeadbeefu, 0.4857616230113808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed << " " << c.salt);
        EXPECT_DOUBLE_EQ(c.expected, particleRandom(c.seed, c.salt));
        EXPECT_EQ(particleRandom(c.seed, c.salt), particleRandom(c.seed, c.salt));
    }
}

TEST(ParticleValue, ConstantCarriesTheNumberInBothValuesAndCurves)
{
    const ParticleValue zero;
    EXPECT_EQ(ParticleValue::Constant, zero.Mode);
    EXPECT_EQ(0.0, zero.evaluate(0.7, 3, 4));

    ParticleValue value(2.5);
    EXPECT_EQ(2.5, value.Value1);
    EXPECT_EQ(2.5, value.Value2);
    ASSERT_EQ(1u, value.Curve1.getKeys().size());
    EXPECT_EQ(0.0, value.Curve1.getKeys()[0].time);
    EXPECT_EQ(2.5, value.Curve1.getKeys()[0].value);
    EXPECT_EQ(value.Curve1, value.Curve2);
    // Whatever mode it is switched to, a constant value stays the number.
    for (std::int32_t mode : {0, 1, 2, 3, 9}) {
        value.Mode = mode;
        EXPECT_DOUBLE_EQ(2.5, value.evaluate(0.4, 11, 5)) << "mode " << mode;
    }
}

TEST(ParticleValue, EvaluatesEachMode)
{
    ParticleValue value;
    value.Value1 = 1.0;
    value.Value2 = 3.0;
    value.Curve1.clearKeys();
    value.Curve1.addKey(0.0, 0.0);
    value.Curve1.addKey(1.0, 10.0);
    value.Curve1.setKeyTangentMode(0, quv::AnimationCurve::LinearOut);
    value.Curve1.setKeyTangentMode(1, quv::AnimationCurve::LinearIn);
    value.Curve2 = value.Curve1;
    value.Curve2.scaleValues(2.0);
    const double r = particleRandom(12345u, 7u);
    struct Case { std::int32_t mode; double expected; };
    const Case cases[] = {
        {ParticleValue::Constant, 1.0},
        {ParticleValue::Curve, 5.0},
        {ParticleValue::RandomBetweenConstants, 1.0 + 2.0 * r},
        {ParticleValue::RandomBetweenCurves, 5.0 + 5.0 * r},
        {-1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        value.Mode = c.mode;
        EXPECT_DOUBLE_EQ(c.expected, value.evaluate(0.5, 12345u, 7u));
    }
}

TEST(ParticleValue, RandomChoiceSpreadsOverParticlesAndStaysWithEach)
{
    ParticleValue value;
    value.Mode = ParticleValue::RandomBetweenConstants;
    value.Value1 = 1.0;
    value.Value2 = 3.0;
    double lowest = 3.0;
    double highest = 1.0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        double first = value.evaluate(0.0, seed, 17u);
        ASSERT_GE(first, 1.0);
        ASSERT_LE(first, 3.0);
        ASSERT_EQ(first, value.evaluate(0.9, seed, 17u)) << "seed " << seed;
        lowest = std::min(lowest, first);
        highest = std::max(highest, first);
    }
    EXPECT_LT(lowest, 1.2);
    EXPECT_GT(highest, 2.8);
    EXPECT_NE(value.evaluate(0.0, 5u, 17u), value.evaluate(0.0, 5u, 18u)); // salts tell values apart
}

TEST(ParticleColorValue, DefaultsToConstantWhiteWithMatchingGradients)
{
    const ParticleColorValue white;
    EXPECT_EQ(ParticleColorValue::Constant, white.Mode);
    EXPECT_EQ(osg::Vec4f(1, 1, 1, 1), white.Value1);
    EXPECT_EQ(osg::Vec4f(1, 1, 1, 1), white.Value2);
    EXPECT_EQ(2u, white.Gradient1.getColorKeys().size());
    EXPECT_EQ(2u, white.Gradient1.getAlphaKeys().size());
    EXPECT_EQ(white.Gradient1, white.Gradient2);

    ParticleColorValue green = white;
    green.Mode = ParticleColorValue::Gradient;
    green.setConstant(osg::Vec4f(0, 1, 0, 0.5f));
    EXPECT_EQ(ParticleColorValue::Gradient, green.Mode);
    EXPECT_EQ(osg::Vec4f(0, 1, 0, 0.5f), green.evaluate(0.0, 1, 1));
    EXPECT_EQ(osg::Vec4f(0, 1, 0, 0.5f), green.evaluate(1.0, 1, 1));
    EXPECT_EQ(green.Gradient1, green.Gradient2);
    EXPECT_EQ(1.0, green.Gradient1.getColorKeys()[1].time);
}

TEST(ParticleColorValue, EvaluatesEachModeComponentByComponent)
{
    ParticleColorValue color;
    color.Value1 = osg::Vec4f(0, 0, 0, 0);
    color.Value2 = osg::Vec4f(1, 0.5f, 0, 1);
    color.Gradient1.clear();
    color.Gradient1.addColorKey(0.0, 1, 0, 0);
    color.Gradient1.addColorKey(1.0, 0, 0, 1);
    color.Gradient2.clear();
    color.Gradient2.addAlphaKey(0.0, 0.0f);
    const float r = static_cast<float>(particleRandom(42u, 100u));
    struct Case { std::int32_t mode; osg::Vec4f expected; };
    const Case cases[] = {
        {ParticleColorValue::Constant, {0, 0, 0, 0}},
        {ParticleColorValue::Gradient, {0.5f, 0, 0.5f, 1}},
        {ParticleColorValue::RandomBetweenColors, {r, 0.5f * r, 0, r}},
        {ParticleColorValue::RandomBetweenGradients, {0.5f + 0.5f * r, r, 0.5f + 0.5f * r, 1 - r}},
        {7, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        color.Mode = c.mode;
        osg::Vec4f actual = color.evaluate(0.5, 42u, 100u);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.expected[i], actual[i]) << "component " << i;
    }
}

} // namespace
