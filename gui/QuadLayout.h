#pragma once
// The cells of a screen quad: where each piece of the rectangle goes and
// which part of the texture it shows, for a display mode (see Quad.h).

#include "gui/Quad.h"

#include <vector>

namespace quvshape {

// One quad piece: corners x0, y0 .. x1, y1 and texture coordinates u0, v0 .. u1, v1.
struct QuadCell
{
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// What the layout reads: the rectangle, the texture size in texels and the
// border rectangle (uL, vB, uR, vT).
struct QuadLayoutInput
{
    int displayMode;
    quv::Rect rect;
    int textureWidth;
    int textureHeight;
    float border[4];
};

// The number of vertices of a mode: 36 with bits 0x30, else 12 with 0xC0, else 4.
int quadVertexCount(int displayMode);
// The cells of the mode (1, 3 or 9), row by row from the bottom, left to right.
std::vector<QuadCell> layoutQuad(const QuadLayoutInput& input);

} // namespace quvshape
