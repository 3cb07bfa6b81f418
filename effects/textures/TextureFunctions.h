#pragma once
// Functions on a bare scene-graph texture that the node operations and render
// nodes share: whether it has alpha, and the filter and memory settings that
// need the texture object rebuilt when they change while an image is present.

namespace osg {
class Image;
class Texture;
} // namespace osg

// True when the first image's pixel format, or without an image the texture's
// internal format, carries alpha (alpha, RGBA, luminance-alpha, BGRA, DXT1
// with alpha, DXT3, DXT5, the generic compressed alpha formats). False for null.
bool textureHasAlpha(const osg::Texture* texture);

// Sets the minifying (which 0) or magnifying (1) filter; switching the
// minifying filter from a plain to a mipmap filter while an image is present
// dirties the texture object first, so mipmaps are built. Nothing for null.
void setTextureFilter(osg::Texture* texture, int which, int mode);

// Stores the flag (never on a texture of dynamic data variance); turning it on
// while an image is present dirties the texture object. Nothing for null.
void setTextureUnRefImageDataAfterApply(osg::Texture* texture, bool on);

// Stores the hint; a change while an image is present dirties the texture
// object. Nothing for null.
void setTextureResizeNonPowerOfTwoHint(osg::Texture* texture, bool on);

// The user value "quv_texture_border_rect" of the texture object: the border
// rectangle of texture quads, (0.5, 0.5, 0.5, 0.5) when absent. Null reads the default.
void getTextureBorderRect(const osg::Texture* texture, float out[4]);
// Stores the rectangle as that user value, replacing an earlier one.
void setTextureBorderRect(osg::Texture* texture, const float rect[4]);

// True while buffer views of scripts look at the image's bytes (its user
// value "quv_buffer_views" above 0): they must be neither written nor freed.
bool imageHasBufferViews(const osg::Image* image);
