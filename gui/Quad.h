#pragma once
// quvshape::Quad: the drawable behind texture quads, a geometry that fills a
// rectangle with its texture by a display mode. Display-mode bit 0x1 set: the
// texture is not looked at; clear: size and borders come from the texture.
// Stand-in: the geometry of each display mode and the texture probing are not built yet; the quad stores its mode and counts texture refreshes.

#include <osg/Geometry>

namespace quvshape {

class Quad : public osg::Geometry
{
public:
    // Display mode 1.
    Quad() = default;
    Quad(const Quad& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Geometry(other, copyop), _displayMode(other._displayMode)
    {
    }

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

protected:
    ~Quad() override = default;

private:
    int _displayMode = 1;
    int _textureInfoUpdates = 0;
};

} // namespace quvshape
