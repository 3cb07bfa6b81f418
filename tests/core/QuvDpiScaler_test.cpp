// The DPI scaler's rounding of pixel measures laid out for 96 DPI.

#include "core/QuvDpiScaler.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScaler, MeasuresScaleWithTheDpiRoundedHalfAwayFromZero)
{
    struct Case
    {
        int dpi, n, scaled;
    };
    const Case cases[] = {
        {96, 16, 16}, {144, 5, 8}, {144, 16, 24}, {144, 300, 450}, {144, 10, 15}, {120, 2, 3},
        {120, 5, 6},  {72, 5, 4},  {144, -5, -8}, {144, 0, 0},
    };
    for (const Case& c : cases)
    {
        QuvDpiScaler dpi;
        dpi.set(c.dpi, c.dpi);
        EXPECT_EQ(c.scaled, dpi.scaleX(c.n)) << c.dpi << " " << c.n;
        EXPECT_EQ(c.scaled, dpi.scaleY(c.n)) << c.dpi << " " << c.n;
    }
    QuvDpiScaler wide;
    wide.set(192, 144);
    EXPECT_EQ(20, wide.scaleX(10));
    EXPECT_EQ(15, wide.scaleY(10));
    EXPECT_FLOAT_EQ(1.5f, wide.getScale()) << "the vertical DPI's";
}

} // namespace
