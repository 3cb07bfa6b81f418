// Texture quads drawn for real in nine slices (display mode 0x20): a 64 x 64
// texture with a 16-texel red border around green, border rectangle 0.25 to
// 0.75, keeps its borders 16 pixels wide in a 200 x 100 quad and shrinks them
// by 20 / 32 (to 10 pixels, all border) in a 20 x 20 one. Pixels come from
// the back buffer, counted from the bottom left.

#include "core/Quv.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RGB;
using quvtest::sameColour;

// 64 x 64 texels: a 16-texel red frame around green, nearest filtering.
int framedTexture()
{
    std::vector<char> texels(64 * 64 * 3, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool border = x < 16 || x >= 48 || y < 16 || y >= 48;
            texels[static_cast<std::size_t>((y * 64 + x) * 3 + (border ? 0 : 1))] = static_cast<char>(255);
        }
    const int id = engine().AddBlankTexture(1, 0, 64, 64, 1);
    if (!engine().Tex_SetImageData(id, 0, 64, 64, 1, texels.data(), static_cast<int>(texels.size()), 0))
        return -1;
    engine().Tex_SetFilter(id, 0, GL_NEAREST, 0);
    engine().Tex_SetFilter(id, 1, GL_NEAREST, 0);
    engine().Tex_SetBorderRect(id, 0, 0.25f, 0.25f, 0.75f, 0.75f);
    return id;
}

using QuadSlices = quvtest::PixelFrameTest;

TEST_F(QuadSlices, NineSlicesKeepTheBorderAtTexelSizeAndShrinkItWhenItDoesNotFit)
{
    if (!started())
        return;
    const int texture = framedTexture();
    ASSERT_NE(-1, texture);
    // Centred on (160, 120): x 60 .. 260, y 70 .. 170.
    const int wide = engine().AddTextureQuad(0, -4, 200, 100);
    ASSERT_NE(-1, wide);
    engine().Node_SetTranslation(wide, 160.0f, 120.0f, 0.0f, 0);
    engine().Node_SetTexture(wide, texture, "", 0, -1, nullptr, 0, 0);
    engine().Node_SetTexQuadDisplayMode(wide, 0x20, "", 4);
    ASSERT_EQ(0x20, engine().Node_GetTexQuadDisplayMode(wide, "", 4));

    const RGB red{255, 0, 0}, green{0, 255, 0};
    struct Probe
    {
        int x, y;
        RGB colour;
        const char* where;
    };
    const std::vector<Probe> probes = {
        {61, 120, red, "left border, outer column"},   {75, 120, red, "left border, inner column"},
        {77, 120, green, "right of the left border"},  {244, 120, red, "right border, inner column"},
        {242, 120, green, "left of the right border"}, {160, 71, red, "bottom border"},
        {160, 85, red, "bottom border, top row"},      {160, 87, green, "above the bottom border"},
        {160, 154, red, "top border, bottom row"},     {160, 152, green, "below the top border"},
    };
    std::vector<std::pair<int, int>> points;
    for (const Probe& p : probes)
        points.push_back({p.x, p.y});
    const std::vector<RGB> seen = frameReading(points);
    for (std::size_t i = 0; i < probes.size(); ++i)
        EXPECT_TRUE(sameColour(probes[i].colour, seen[i])) << probes[i].where;
    engine().Node_Remove(wide, true);

    // 20 x 20: both borders 10 pixels, nothing of the green between them.
    const int small = engine().AddTextureQuad(0, -4, 20, 20);
    engine().Node_SetTranslation(small, 160.0f, 120.0f, 0.0f, 0);
    engine().Node_SetTexture(small, texture, "", 0, -1, nullptr, 0, 0);
    engine().Node_SetTexQuadDisplayMode(small, 0x20, "", 4);
    const std::vector<RGB> shrunk = frameReading({{151, 111}, {160, 120}, {168, 128}, {148, 120}});
    EXPECT_TRUE(sameColour(red, shrunk[0]));
    EXPECT_TRUE(sameColour(red, shrunk[1])) << "a stretched quad would show green here";
    EXPECT_TRUE(sameColour(red, shrunk[2]));
    EXPECT_FALSE(sameColour(red, shrunk[3])) << "outside the quad";
    engine().Node_Remove(small, true);
}

} // namespace
