#include "gui/QuadLayout.h"

#include <algorithm>

namespace quvshape {

namespace {

constexpr int kNineSlice = Quad::NINE_SLICE | Quad::NINE_SLICE_GROW;
constexpr int kThreeSlice = Quad::THREE_SLICE_HORIZONTAL | Quad::THREE_SLICE_VERTICAL;

QuadCell whole(const quv::Rect& r, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
{
    return {r.left, r.bottom, r.right, r.top, u0, v0, u1, v1};
}

// Sizes below one texel would blow the aspect up.
float atLeastOne(int size) { return static_cast<float>(std::max(size, 1)); }

std::vector<QuadCell> nineSlices(const QuadLayoutInput& in, float W, float H, float w, float h)
{
    const float* b = in.border;
    float bl = w * b[0], br = w * (1.0f - b[2]), bb = h * b[1], bt = h * (1.0f - b[3]);
    const float across = bl + br, up = bb + bt;
    float e = 1.0f;
    if (W < across)
        e = W / across;
    if (H < up && H / up <= e)
        e = H / up;
    if ((in.displayMode & Quad::NINE_SLICE_GROW) && W > across && H > up)
        e = std::min(W / across, H / up);
    if (e != 1.0f)
    {
        bl *= e;
        br *= e;
        bb *= e;
        bt *= e;
    }
    const quv::Rect& r = in.rect;
    const float xs[4] = {r.left, r.left + bl, r.right - br, r.right};
    const float ys[4] = {r.bottom, r.bottom + bb, r.top - bt, r.top};
    const float us[4] = {0.0f, b[0], b[2], 1.0f};
    const float vs[4] = {0.0f, b[1], b[3], 1.0f};
    std::vector<QuadCell> cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells.push_back({xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                             vs[row + 1]});
    return cells;
}

std::vector<QuadCell> sideBySide(const QuadLayoutInput& in, float W, float H, float w, float h)
{
    const float* b = in.border;
    float bl = w * b[0], br = w * (1.0f - b[2]);
    const float across = bl + br, t = H / h;
    float e = W < across ? W / across : 1.0f;
    if (h > H && e >= t)
        e = t;
    if (W > across && h < H)
        e = std::min(t, W / across);
    if (e != 1.0f)
    {
        bl *= e;
        br *= e;
    }
    const quv::Rect& r = in.rect;
    const float xs[4] = {r.left, r.left + bl, r.right - br, r.right};
    const float us[4] = {0.0f, b[0], b[2], 1.0f};
    std::vector<QuadCell> cells;
    for (int column = 0; column < 3; ++column)
        cells.push_back({xs[column], r.bottom, xs[column + 1], r.top, us[column], 0.0f, us[column + 1], 1.0f});
    return cells;
}

std::vector<QuadCell> stacked(const QuadLayoutInput& in, float W, float H, float w, float h)
{
    const float* b = in.border;
    float bb = h * b[1], bt = h * (1.0f - b[3]);
    const float up = bb + bt, t = W / w;
    float e = w > W ? t : 1.0f;
    if (H < up && e >= H / up)
        e = H / up;
    if (w < W && H > up)
        e = std::min(H / up, t);
    if (e != 1.0f)
    {
        bb *= e;
        bt *= e;
    }
    const quv::Rect& r = in.rect;
    const float ys[4] = {r.bottom, r.bottom + bb, r.top - bt, r.top};
    const float vs[4] = {0.0f, b[1], b[3], 1.0f};
    std::vector<QuadCell> cells;
    for (int row = 0; row < 3; ++row)
        cells.push_back({r.left, ys[row], r.right, ys[row + 1], 0.0f, vs[row], 1.0f, vs[row + 1]});
    return cells;
}

QuadCell fit(const quv::Rect& r, float W, float H, float w, float h)
{
    if (W / w > H / h)
    {
        const float width = H * w / h, x0 = r.left + (W - width) / 2.0f;
        return {x0, r.bottom, x0 + width, r.top, 0.0f, 0.0f, 1.0f, 1.0f};
    }
    const float height = W * h / w, y0 = r.bottom + (H - height) / 2.0f;
    return {r.left, y0, r.right, y0 + height, 0.0f, 0.0f, 1.0f, 1.0f};
}

QuadCell fill(const quv::Rect& r, float W, float H, float w, float h)
{
    if (W / w > H / h)
    {
        const float d = (1.0f - H / (W * h / w)) / 2.0f;
        return whole(r, 0.0f, d, 1.0f, 1.0f - d);
    }
    const float c = (1.0f - W / (H * w / h)) / 2.0f;
    return whole(r, c, 0.0f, 1.0f - c, 1.0f);
}

QuadCell textureSize(const quv::Rect& r, float W, float H, float w, float h)
{
    float s = 1.0f;
    if (w > W)
        s = W / w;
    if (h > H)
        s = std::min(s, H / h);
    const float cx = (r.left + r.right) / 2.0f, cy = (r.bottom + r.top) / 2.0f;
    const float hw = w * s / 2.0f, hh = h * s / 2.0f;
    return {cx - hw, cy - hh, cx + hw, cy + hh, 0.0f, 0.0f, 1.0f, 1.0f};
}

} // namespace

int quadVertexCount(int displayMode)
{
    if (displayMode & kNineSlice)
        return 36;
    if (displayMode & kThreeSlice)
        return 12;
    return 4;
}

std::vector<QuadCell> layoutQuad(const QuadLayoutInput& in)
{
    const quv::Rect& r = in.rect;
    const int mode = in.displayMode;
    const float W = r.right - r.left, H = r.top - r.bottom;
    const float w = static_cast<float>(in.textureWidth), h = static_cast<float>(in.textureHeight);
    if (mode & kNineSlice)
        return nineSlices(in, W, H, w, h);
    if (mode & Quad::THREE_SLICE_HORIZONTAL)
        return sideBySide(in, W, H, w, h);
    if (mode & Quad::THREE_SLICE_VERTICAL)
        return stacked(in, W, H, w, h);
    const float w1 = atLeastOne(in.textureWidth), h1 = atLeastOne(in.textureHeight);
    if (mode & Quad::FIT)
        return {fit(r, W, H, w1, h1)};
    if (mode & Quad::FILL)
        return {fill(r, W, H, w1, h1)};
    if (mode & Quad::TEXTURE_SIZE)
        return {textureSize(r, W, H, w1, h1)};
    if (mode & Quad::TILE)
    {
        if (in.textureWidth > 0 && in.textureHeight > 0)
            return {whole(r, 0.0f, 0.0f, W / w, H / h)};
        return {whole(r)};
    }
    return {whole(r)};
}

} // namespace quvshape
