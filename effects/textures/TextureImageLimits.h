#pragma once
// Size limits of the images the engine makes from raw data or blank: the
// byte count is worked out in 64 bits and must fit an int (the largest
// buffer a caller can hand over and what the scene graph's image sizes
// hold), and each side must stay within the graphics driver's limit for the
// kind ("gl.max_texture_size", "gl.max_3d_texture_size",
// "gl.max_cube_map_texture_size", published at graphics start), and an
// array's layer count within the driver's layer limit, read once at graphics
// start; before that only the byte count is checked.

#include <cstdint>

// width x bytes per pixel x height x depth; exact for sizes that imageSizeWithinLimits accepts.
std::uint64_t imageByteCount(int width, int bytesPerPixel, int height, int depth);

// The driver's limit of a side for the texture kind (2 3D, 3 cube map, any
// other the 2D limit); 0 while unknown.
int textureSideLimit(int kind);

// Sets the driver's limit of layers of an array texture (0 while unknown).
void setArrayLayerLimit(int layers);

// True when images of that size may be made for the texture kind (sides of
// at least 1 assumed); the byte count is that of all the images together, and
// for an array (kind 6) the images are its layers.
bool imageSizeWithinLimits(int kind, int width, int height, int depth, int bytesPerPixel, int images = 1);
