#include "gui/SplashLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A panel wants at least this much of a monitor's width.
constexpr int kMinimumPanelWidth = 200;

const quv::x11::Rgb kDotLight{189, 212, 231};
const quv::x11::Rgb kDotDark{61, 145, 202};

// Each channel on its own, truncated.
quv::x11::Rgb mix(quv::x11::Rgb from, quv::x11::Rgb to, double u)
{
    auto channel = [u](int a, int b) { return static_cast<std::uint8_t>(static_cast<int>(a + (b - a) * u)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

SplashPanel placeIn(const quv::x11::Rect& rect, int lineCount)
{
    SplashPanel p;
    p.panel = rect;
    const int right = rect.x + rect.width, bottom = rect.y + rect.height;
    const int cx = (rect.x + right) / 2, cy = (rect.y + bottom) / 2;
    p.logoX = cx - kSplashLogoWidth / 2;
    p.logoY = cy - 116;
    p.dots = {cx - 225, cy + 89, 450, 5};
    const int textTop = bottom - kSplashLineHeight * lineCount - 15;
    p.text = {rect.x + 15, textTop, right - (rect.x + 15), bottom - textTop};
    return p;
}

} // namespace

std::vector<SplashPanel> layoutSplashPanels(const quv::x11::Rect& client, const std::vector<quv::x11::Rect>& monitors,
                                            int lineCount)
{
    std::vector<SplashPanel> panels;
    for (const quv::x11::Rect& monitor : monitors)
    {
        const int left = std::max(client.x, monitor.x), right = std::min(client.x + client.width, monitor.x + monitor.width);
        const int top = std::max(client.y, monitor.y), bottom = std::min(client.y + client.height, monitor.y + monitor.height);
        if (right - left >= kMinimumPanelWidth && bottom > top)
            panels.push_back(placeIn({left - client.x, top - client.y, right - left, bottom - top}, lineCount));
    }
    if (panels.empty())
        panels.push_back(placeIn({0, 0, client.width, client.height}, lineCount));
    return panels;
}

SplashDot splashDot(double phase, int index)
{
    SplashDot dot;
    const double g = (phase - 0.3 * index) / 2.5;
    if (g < 0.0 || g >= 1.0)
        return dot;
    dot.shown = true;
    double offset = 0.0;
    if (g < 0.2)
    {
        const double u = g / 0.2;
        offset = 200.0 * u * (2.0 - u);
        dot.colour = mix(kDotLight, kDotDark, u);
    }
    else if (g < 0.8)
    {
        offset = 200.0 + 50.0 * (g - 0.2) / 0.6;
        dot.colour = kDotDark;
    }
    else
    {
        const double u = (g - 0.8) / 0.2;
        offset = 250.0 + 200.0 * u * u;
        dot.colour = mix(kDotDark, kDotLight, u);
    }
    dot.offset = static_cast<int>(std::round(offset)); // half away from zero
    return dot;
}
