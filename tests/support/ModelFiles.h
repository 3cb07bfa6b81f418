#pragma once
// Small model files as a user's world loads them, written into a folder by the
// test: a square of two indexed triangles with normals as .obj, .ply, .stl
// and .3ds (read by the scene graph's own readers, whose geometry carries GL
// buffer objects), and three textured quads as .osgt, each with an image file
// of its own and its own texture environment; the second also carries a GLSL
// program and the third draws from a display list. Drawing them gives the
// graphics context buffer objects, textures, a program and a display list.

#include <string>
#include <vector>

namespace quvtest {

// Writes the models (and the quads' images) into the folder; the models'
// file names, in loading order. Empty when a quad could not be written.
std::vector<std::string> writeModelFiles(const std::string& folder);

} // namespace quvtest
