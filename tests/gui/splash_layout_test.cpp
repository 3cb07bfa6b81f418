// Where the default splash paints: panels per monitor, the places in a panel,
// and the dots along their cycle.

#include "gui/SplashLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quv::x11::Rect;

std::string text(const Rect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

TEST(SplashLayout, OnePanelPerMonitorTheWindowCoversWidely)
{
    // A 1000 x 500 client area at desktop (100, 50) over two 800-pixel monitors
    // and a third that it covers by only 150 pixels.
    const std::vector<Rect> monitors = {{0, 0, 800, 600}, {800, 0, 250, 600}, {1050, 0, 800, 600}};
    const Rect client{100, 50, 1000, 500};
    const auto panels = layoutSplashPanels(client, monitors, 1);
    ASSERT_EQ(2u, panels.size());
    EXPECT_EQ("0 0 700 500", text(panels[0].panel));
    EXPECT_EQ("700 0 250 500", text(panels[1].panel));
    // The middle of the first panel is (350, 250).
    EXPECT_EQ(275, panels[0].logoX);
    EXPECT_EQ(134, panels[0].logoY);
    EXPECT_EQ("125 339 450 5", text(panels[0].dots));
    EXPECT_EQ("15 455 685 45", text(panels[0].text));
    // Odd sums are halved toward zero: (700 + 950) / 2 = 825, (0 + 500) / 2 = 250.
    EXPECT_EQ(750, panels[1].logoX);
}

TEST(SplashLayout, WithoutAWideEnoughMonitorTheWholeClientAreaIsOnePanel)
{
    for (const auto& monitors : {std::vector<Rect>{}, std::vector<Rect>{{0, 0, 150, 600}}})
    {
        const auto panels = layoutSplashPanels({0, 0, 640, 480}, monitors, 2);
        ASSERT_EQ(1u, panels.size());
        EXPECT_EQ("0 0 640 480", text(panels[0].panel));
        EXPECT_EQ(245, panels[0].logoX);
        EXPECT_EQ(124, panels[0].logoY);
    }
}

TEST(SplashLayout, FourLinesStart135PixelsAboveTheBottom)
{
    const auto panels = layoutSplashPanels({0, 0, 640, 480}, {}, 4);
    ASSERT_EQ(1u, panels.size());
    EXPECT_EQ(480 - 135, panels[0].text.y);
    EXPECT_EQ(15, panels[0].text.x);
    // The last of four lines is indented by three steps of 15 pixels.
    EXPECT_EQ(45, 3 * kSplashLineIndent);
}

TEST(SplashLayout, DotsMoveAndChangeColourAlongTheirCycle)
{
    struct Case
    {
        double phase;
        int index;
        bool shown;
        int offset;
        int r, g, b;
    };
    const Case cases[] = {
        {0.0, 0, true, 0, 189, 212, 231},     // enters light at the left
        {0.25, 0, true, 150, 125, 178, 216},  // u = 0.5: 200 * 0.5 * 1.5, half way in colour
        {0.5, 0, true, 200, 61, 145, 202},    // the slow middle stretch
        {1.25, 0, true, 225, 61, 145, 202},   // g = 0.5: 200 + 50 * 0.3 / 0.6
        {2.25, 0, true, 300, 124, 178, 216},  // u a hair below 0.5 in binary: 250 + 50, back towards light
        {2.5, 0, false, 0, 0, 0, 0},          // gone at g = 1
        {0.2, 1, false, 0, 0, 0, 0},          // the second dot starts 0.3 s later
        {0.3, 1, true, 0, 189, 212, 231},
        {3.69, 4, true, 442, 186, 210, 230},  // the last dot just before the cycle ends
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + ", dot " + std::to_string(c.index));
        const SplashDot dot = splashDot(c.phase, c.index);
        EXPECT_EQ(c.shown, dot.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(c.offset, dot.offset);
        EXPECT_EQ(c.r, dot.colour.r);
        EXPECT_EQ(c.g, dot.colour.g);
        EXPECT_EQ(c.b, dot.colour.b);
    }
}

} // namespace
