#include "anim/particles/ColorGradient.h"

#include <gtest/gtest.h>

namespace {

using quv::ColorGradient;

void expectColor(const osg::Vec4f& expected, const osg::Vec4f& actual)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "component " << i;
}

TEST(ColorGradient, MissingListsGiveWhiteAndOpaque)
{
    ColorGradient gradient;
    expectColor({1, 1, 1, 1}, gradient.evaluate(0.5));
    gradient.addAlphaKey(0.0, 0.25f);
    expectColor({1, 1, 1, 0.25f}, gradient.evaluate(0.5));
    gradient.clear();
    gradient.addColorKey(0.3, 0.2f, 0.4f, 0.6f);
    expectColor({0.2f, 0.4f, 0.6f, 1}, gradient.evaluate(0.9));
}

TEST(ColorGradient, InterpolatesEachListOnItsOwnAndHoldsTheEnds)
{
    ColorGradient gradient;
    gradient.addColorKey(0.2, 1.0f, 0.0f, 0.0f);
    gradient.addColorKey(0.6, 0.0f, 0.0f, 1.0f);
    gradient.addAlphaKey(0.0, 0.0f);
    gradient.addAlphaKey(1.0, 1.0f);
    struct Case { double x; osg::Vec4f color; };
    const Case cases[] = {
        {-0.5, {1, 0, 0, 0}},   {0.2, {1, 0, 0, 0.2f}},     {0.3, {0.75f, 0, 0.25f, 0.3f}},
        {0.6, {0, 0, 1, 0.6f}}, {0.8, {0, 0, 1, 0.8f}},     {1.5, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        expectColor(c.color, gradient.evaluate(c.x));
    }
}

TEST(ColorGradient, KeyTimesAreClampedAndSharedTimesReplaced)
{
    ColorGradient gradient;
    EXPECT_EQ(0u, gradient.addColorKey(1.7, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(0u, gradient.addColorKey(-0.2, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(1u, gradient.addColorKey(0.5, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(2u, gradient.addColorKey(1.0, 1.0f, 1.0f, 0.0f));
    const auto& keys = gradient.getColorKeys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(0.0, keys[0].time);
    EXPECT_EQ(1.0, keys[2].time);
    EXPECT_EQ(1.0f, keys[2].r);

    EXPECT_EQ(0u, gradient.addAlphaKey(3.0, 0.5f));
    EXPECT_EQ(0u, gradient.addAlphaKey(-1.0, 0.1f));
    EXPECT_EQ(1u, gradient.addAlphaKey(1.0, 0.7f));
    ASSERT_EQ(2u, gradient.getAlphaKeys().size());
    EXPECT_EQ(0.7f, gradient.getAlphaKeys()[1].alpha);
}

TEST(ColorGradient, SettingKeyListsClampsAndOrdersThem)
{
    ColorGradient gradient;
    gradient.setColorKeys({{0.8, 0, 0, 1}, {-1.0, 1, 0, 0}});
    gradient.setAlphaKeys({{2.0, 0.5f}});
    ASSERT_EQ(2u, gradient.getColorKeys().size());
    EXPECT_EQ(0.0, gradient.getColorKeys()[0].time);
    EXPECT_EQ(0.8, gradient.getColorKeys()[1].time);
    EXPECT_EQ(1.0, gradient.getAlphaKeys()[0].time);

    const ColorGradient before = gradient;
    gradient.setColorKeys(gradient.getColorKeys());
    gradient.setAlphaKeys(gradient.getAlphaKeys());
    EXPECT_EQ(before, gradient);
}

} // namespace
