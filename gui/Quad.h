#pragma once
// quvshape::Quad: the drawable behind texture quads, a geometry that fills a
// rectangle with its texture by a display mode. Display-mode bit 0x1 set: the
// texture is not looked at; clear: size and borders come from the texture.
// Stand-in: the geometry of the display modes and the texture probing are not built yet; the quad is one rectangle of four corners with texture coordinates 0 to 1.

#include <osg/Geometry>

namespace quvshape {

class Quad : public osg::Geometry
{
public:
    // Rectangle -0.5..0.5 in both axes, display mode 1, geometry built.
    Quad();
    // Copies mode and rectangle; the copy builds arrays of its own, so a
    // rectangle change never reaches arrays it shares with the source.
    Quad(const Quad& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvshape, Quad)

    // Stores the display-mode flags.
    void setDisplayMode(int mode) { _displayMode = mode; }
    // The display-mode flags.
    int getDisplayMode() const { return _displayMode; }
    // True when size and borders come from the texture (bit 0x1 clear).
    bool needsTextureInfo() const { return (_displayMode & 0x1) == 0; }
    // Re-reads the texture's size and borders.
    void updateTextureInfo() { ++_textureInfoUpdates; }
    // How often updateTextureInfo ran.
    int getTextureInfoUpdates() const { return _textureInfoUpdates; }

    // Sets the rectangle (left, bottom, right, top); rebuilds the geometry
    // only when a value changed.
    void setRect(const float rect[4]);
    // The rectangle (left, bottom, right, top).
    const float* getRect() const { return _rect; }

protected:
    ~Quad() override = default;

private:
    // Four corners in the x-y plane facing +z, texture coordinates 0 to 1.
    void buildGeometry();

    int _displayMode = 1;
    int _textureInfoUpdates = 0;
    float _rect[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
};

} // namespace quvshape
