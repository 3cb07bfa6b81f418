#pragma once
// quvshape::Quad: the drawable behind texture quads, a geometry that fills a
// rectangle with its texture by a display mode: stretched, fitted, cropped to
// fill, at the texture's own size, tiled, or as three or nine slices whose
// borders keep the texture's pixel size. Modes that depend on the texture
// find it in the state sets of the drawable and its ancestors. Written to
// and read from native scene-graph files as "quvshape::Quad" (QuadWrappers.cpp).

#include <osg/Geometry>

namespace quv {

// A rectangle: left, bottom, right, top.
struct Rect
{
    float left = -0.5f;
    float bottom = -0.5f;
    float right = 0.5f;
    float top = 0.5f;

    bool operator==(const Rect& other) const
    {
        return left == other.left && bottom == other.bottom && right == other.right && top == other.top;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

} // namespace quv

namespace quvshape {

class Quad : public osg::Geometry
{
public:
    // Display-mode bits; the first that matches (in this order) chooses the geometry.
    enum DisplayMode
    {
        IGNORE_TEXTURE = 0x1, // size and border keep their values
        FIT = 0x2,
        TEXTURE_SIZE = 0x4,
        TILE = 0x8,
        NINE_SLICE_GROW = 0x10,
        NINE_SLICE = 0x20,
        THREE_SLICE_HORIZONTAL = 0x40,
        THREE_SLICE_VERTICAL = 0x80,
        FILL = 0x100
    };

    // Rectangle -0.5 .. 0.5 in both axes, display mode 1, texture size 1 x 1,
    // border 0.5 on every side; geometry built.
    Quad();
    // Copies the geometry as osg::Geometry does and the mode, rectangle, size and border.
    Quad(const Quad& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvshape, Quad)

    // Whether a mode takes size and border from the texture (bit 0x1 clear).
    static bool needsTextureInfo(int displayMode) { return (displayMode & IGNORE_TEXTURE) == 0; }
    bool needsTextureInfo() const { return needsTextureInfo(_displayMode); }

    // Stores the mode and rebuilds; nothing when unchanged. Probes the texture
    // when the old mode did not look at it and the new one does.
    void setDisplayMode(int mode);
    int getDisplayMode() const { return _displayMode; }
    // Stores the rectangle and rebuilds; nothing when all four values are equal.
    void setRect(const quv::Rect& rect);
    const quv::Rect& getRect() const { return _rect; }

    // Takes size and border from the nearest texture of unit 0 (the drawable's
    // state set, then its ancestors'), rebuilding when they changed. Nothing
    // while the mode ignores the texture or no texture is found.
    void updateTextureInfo();
    // The texture size in texels last taken (1 x 1 until one is found).
    int getTextureWidth() const { return _textureWidth; }
    int getTextureHeight() const { return _textureHeight; }
    // The border rectangle last taken: uL, vB, uR, vT.
    const float* getTextureBorder() const { return _border; }

protected:
    ~Quad() override = default;

private:
    // Fills the vertex, texture-coordinate and normal arrays for the mode and
    // rectangle: one GL_QUADS set of 4, 12 or 36 vertices.
    void buildGeometry();

    int _displayMode = IGNORE_TEXTURE;
    quv::Rect _rect;
    int _textureWidth = 1;
    int _textureHeight = 1;
    float _border[4] = {0.5f, 0.5f, 0.5f, 0.5f};
};

} // namespace quvshape
