#pragma once
// The test face: two geometries side by side facing +z, "left" (x -1 to 0)
// and "right" (x 0 to 1), each a quad 1 high (y 0 to 1); the morph "open"
// lifts the top edge of "left" by 1; the top right vertex of "right" is a
// clamp vertex that follows the neck.

#include <string>

namespace facetest {

inline std::string testFaceText()
{
    return "# a face of two geometries\n"
           "face {\n"
           "  geometry left {\n"
           "    diffuse 1 0 0 1\n"
           "    vertices { -1 0 0  0 0 0  0 1 0  -1 1 0 }\n"
           "    vertexIndices { 0 1 2  0 2 3 }\n"
           "  }\n"
           "  geometry right {\n"
           "    vertices { 0 0 0  1 0 0  1 1 0  0 1 0 }\n"
           "    vertexIndices { 0 1 2  0 2 3 }\n"
           "    clampIndices { 2 }\n"
           "  }\n"
           "  morph open { target left { 2 0 1 0  3 0 1 0 } }\n"
           "}\n";
}

} // namespace facetest
