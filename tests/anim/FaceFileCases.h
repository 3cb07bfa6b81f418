#pragma once
// Small face-file texts, each with what reading it gives; shared by the
// face-file tests and the fuzzing target's seed run.

#include <string>
#include <vector>

namespace facetest {

struct FaceFileCase
{
    const char* name;
    std::string text;
};

// Malformed and edge-case texts: every one must read without reading or
// writing outside an array.
inline std::vector<FaceFileCase> malformedFaceTexts()
{
    return {
        {"comment line only", "# face {\n"},
        {"no closing braces", "face { geometry g { vertices { 0 0 0 1 0 0 0 1 0 } vertexIndices { 0 1 2"},
        {"indices out of range", "face { geometry g { vertices { 0 0 0 1 0 0 0 1 0 } "
                                 "vertexIndices { 0 1 2 0 1 3 -1 0 1 } texIndices { 0 0 0 0 0 0 0 0 0 } "
                                 "texcoords { 0 0 } clampIndices { 0 5 -2 } } "
                                 "morph m { target g { 2 0 1 0 9 0 1 0 -4 1 1 1 } } }"},
        {"texture indices out of range", "face { geometry g { vertices { 0 0 0 1 0 0 0 1 0 } texcoords { 0 0 } "
                                         "vertexIndices { 0 1 2 } texIndices { 0 0 7 } } }"},
        {"words in lists", "face { geometry g { vertices { 0 0 0 1 x 0 0 1 0 } vertexIndices { 0 one 1 2 } } "
                           "morph m { target g { two 0 0 0 1 0 q 0 } } }"},
        {"partial triangle", "face { geometry g { vertices { 0 0 0 } vertexIndices { 0 0 0 0 9 } } }"},
        {"trailing index", "face { geometry g { vertices { 0 0 0 } vertexIndices { 0 0 0 0 } } }"},
        {"nested and stray braces", "{ { face } } face { { { } geometry { } morph { target { } } } } }"},
        {"empty quotes and NUL", std::string("face { geometry \"\" { } \0 geometry \"a\x00b\" }", 40)},
        {"carriage returns", "face\r{\rgeometry\rg\r{\rvertices\r{\r0 0 0\r}\r}\r}\r"},
        {"huge numbers", "face { geometry g { vertices { 1e39 -1e39 nan inf 0 0 0 0 0 } "
                         "vertexIndices { 99999999999999999999 4294967295 4294967296 } mipmap 1e10 } }"},
    };
}

} // namespace facetest
