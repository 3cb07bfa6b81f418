// The region values of the hotspot command's message: read as far as the
// text matches "(%f, %f, %f, %f, %f, %f)", the rest 0, in any locale.

#include "bridge/commands/HotspotText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using QuvPython::HotspotValues;
using Values = std::array<float, 6>;

TEST(HotspotText, ReadsAsFarAsTheTextMatches)
{
    const struct
    {
        const char* text;
        Values values;
    } cases[] = {
        {"(0.1, 0.2, 0.75, 0.5, -1, 2e1)", {0.1f, 0.2f, 0.75f, 0.5f, -1.0f, 20.0f}},
        {"(1,2,3,4,5,6)", {1, 2, 3, 4, 5, 6}},
        {"(  +1.5,\t2, 3, 4, 5, 6) tail", {1.5f, 2, 3, 4, 5, 6}},
        {"(1, 2, 3)", {1, 2, 3, 0, 0, 0}},
        {"(1, 2 , 3, 4, 5, 6)", {1, 2, 0, 0, 0, 0}},  // the comma must follow the number
        {"(1, x, 3, 4, 5, 6)", {1, 0, 0, 0, 0, 0}},
        {"(1, +-2, 3, 4, 5, 6)", {1, 0, 0, 0, 0, 0}},
        {" (1, 2, 3, 4, 5, 6)", {}},  // the bracket comes first
        {"1, 2, 3, 4, 5, 6", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.values, HotspotValues(c.text)) << (c.text ? c.text : "null");
}

TEST(HotspotText, ReadsAPointAsTheDecimalSeparatorWhateverTheLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale on this machine";
    const Values values = HotspotValues("(0.5, 1.25, 2, 3, 4, 5)");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ((Values{0.5f, 1.25f, 2, 3, 4, 5}), values);
}

} // namespace
