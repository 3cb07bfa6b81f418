#pragma once
// Where the default splash paints: one panel per monitor the window covers
// by at least 200 pixels of width (else the whole client area), each with
// the logo, the row of five dots and the status lines, and the dots'
// position and colour at a moment of their 3.7-second cycle.

#include "platform/x11/PaintBuffer.h"

#include <vector>

// One panel's places, in client pixels.
struct SplashPanel
{
    quv::x11::Rect panel;
    int logoX = 0, logoY = 0;  // top-left corner of the 150 x 175 logo
    quv::x11::Rect dots;       // the strip the dots run along
    quv::x11::Rect text;       // from the first line's top to the panel's bottom right
};

// The logo's size in pixels.
constexpr int kSplashLogoWidth = 150;
constexpr int kSplashLogoHeight = 175;
// Height of a status line and the indent of each line under the one before.
constexpr int kSplashLineHeight = 30;
constexpr int kSplashLineIndent = 15;

// The panels of a client area (its desktop position and size) over the
// monitors' desktop rectangles, for `lineCount` status lines.
std::vector<SplashPanel> layoutSplashPanels(const quv::x11::Rect& clientOnDesktop,
                                            const std::vector<quv::x11::Rect>& monitors, int lineCount);

// One dot at a phase of the cycle (seconds).
struct SplashDot
{
    bool shown = false;
    int offset = 0; // from the dots strip's left edge
    quv::x11::Rgb colour;
};

// Dot `index` (0 to 4) at `phase` seconds into the cycle.
SplashDot splashDot(double phase, int index);
// The cycle's length in seconds.
constexpr double kSplashDotCycle = 3.7;
