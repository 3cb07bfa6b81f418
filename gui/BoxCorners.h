#pragma once
// The corners of the rectangles the widgets draw as four-vertex quads.

#include <osg/Array>

// Corners (left top, left bottom, right bottom, right top) of the box of half
// width hw and half height hh around (x, y), at depth z.
inline void setBoxCorners(osg::Vec3Array& vertices, float x, float y, float z, float hw, float hh)
{
    vertices[0].set(x - hw, y + hh, z);
    vertices[1].set(x - hw, y - hh, z);
    vertices[2].set(x + hw, y - hh, z);
    vertices[3].set(x + hw, y + hh, z);
    vertices.dirty();
}
