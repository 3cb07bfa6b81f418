// The checks a model passes before a reader plug-in gets it: for each format,
// a small valid file is let through, and each kind of input its reader
// crashes or hangs on is refused with its reason. Files the reader fails on
// safely (a PLY file cut short in its data) are let through too: the reader
// reports them itself.

#include "scene/checks/ModelChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case
{
    const char* name;
    const char* extension;
    std::string bytes;
    std::string reason; // empty: let through
};

std::string pack(std::initializer_list<std::int32_t> values)
{
    std::string out;
    for (std::int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    return out;
}

std::string pack16(std::initializer_list<std::int16_t> values)
{
    std::string out;
    for (std::int16_t value : values)
        for (int shift = 0; shift < 16; shift += 8)
            out += static_cast<char>((static_cast<std::uint16_t>(value) >> shift) & 0xFF);
    return out;
}

std::string packFloats(std::initializer_list<float> values)
{
    std::string out;
    for (float value : values)
    {
        char raw[4];
        std::memcpy(raw, &value, 4);
        out.append(raw, 4);
    }
    return out;
}

// --- PLY ---

const std::string kPlyHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

std::string ply(const std::string& data) { return kPlyHeader + data; }

// The text with the first `from` made `to`.
std::string swapped(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

std::string binaryPly(int count, int lastIndex)
{
    return swapped(kPlyHeader, "ascii", "binary_little_endian") + packFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}) + std::string(1, static_cast<char>(count)) +
           pack({0, 1, lastIndex});
}

// --- DirectX ---

const std::string kMaterial = "Material mat {\n 1.0;1.0;1.0;1.0;;\n 0.0;\n 0.0;0.0;0.0;;\n 0.0;0.0;0.0;;\n}\n";
const std::string kVertices = " 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n";
const std::string kMaterialList = " MeshMaterialList {\n  1;\n  1;\n  0;;\n  {mat}\n }\n";

std::string directX(const std::string& vertices, const std::string& faces, const std::string& more,
                    const std::string& material = kMaterial)
{
    return "xof 0302txt 0032\n" + material + "Mesh tri {\n" + vertices + faces + more + "}\n";
}

// --- MD2: three vertices, one triangle, one frame ---

std::string md2(std::int16_t lastIndex, unsigned char normal, std::int32_t framesAt = 0)
{
    const std::string texCoords = pack16({0, 0, 8, 0, 0, 8});
    const std::string triangle = pack16({0, 1, lastIndex, 0, 1, 2});
    const std::string frame = packFloats({1, 1, 1, 0, 0, 0}) + std::string("frame1").append(10, '\0') +
                              std::string{0, 0, 0, static_cast<char>(normal)} + std::string(8, '\0');
    const std::int32_t texCoordsAt = 68, triangleAt = texCoordsAt + 12, frameAt = triangleAt + 12;
    const std::int32_t end = frameAt + static_cast<std::int32_t>(frame.size());
    return "IDP2" + pack({8, 8, 8, static_cast<std::int32_t>(frame.size()), 0, 3, 3, 1, 0, 1, 0, texCoordsAt,
                          triangleAt, framesAt ? framesAt : frameAt, end, end}) +
           texCoords + triangle + frame;
}

// The model of md2(2, 0) with the header's frame size and frame count replaced.
std::string md2Frames(std::int32_t frameSize, std::int32_t frames)
{
    return md2(2, 0).replace(16, 4, pack({frameSize})).replace(40, 4, pack({frames}));
}

// --- LWO: a FORM of the second format around the given chunks ---

std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string chunk(const std::string& tag, const std::string& data, std::uint32_t length)
{
    return tag + bigEndian(length) + data;
}

std::string lwo(const std::string& chunks) { return chunk("FORM", "LWO2" + chunks, 4 + static_cast<std::uint32_t>(chunks.size())); }

// --- 3DS: a main chunk, the editor, object "tri" and its mesh ---

std::string le16(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string tds(std::uint16_t id, const std::string& data)
{
    return le16(id) + pack({static_cast<std::int32_t>(data.size() + 6)}) + data;
}

// The mesh chunk starts at byte 22, its first chunk at byte 28.
std::string tdsFile(const std::string& meshChunks)
{
    return tds(0x4D4D, tds(0x3D3D, tds(0x4000, std::string("tri", 4) + tds(0x4100, meshChunks))));
}

const std::string kTdsPoints = tds(0x4110, le16(3) + packFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}));

std::string tdsFaces(std::uint16_t lastIndex) { return tds(0x4120, le16(1) + le16(0) + le16(1) + le16(lastIndex) + le16(0)); }

std::string tdsTexCoords(std::uint16_t count) { return tds(0x4140, le16(count) + std::string(8u * count, '\0')); }

// A keyframer of mesh nodes, each with a header naming its parent (0xFFFF: none).
std::string tdsNode(std::uint16_t parent, const std::string& more = "")
{
    return tds(0xB002, tds(0xB010, std::string("n", 2) + le16(0) + le16(0) + le16(parent)) + more);
}

std::string tdsKeyframer(const std::string& nodes) { return tds(0x4D4D, tds(0xB000, nodes)); }

// A position track of one key: its frame, its flags and the spline values
// they ask for, then the given value bytes.
std::string tdsTrack(std::uint16_t flags, int splineValues, int valueBytes)
{
    return tds(0xB020, le16(0) + pack({0, 0, 1}) + pack({0}) + le16(flags) + std::string(4u * splineValues + valueBytes, '\0'));
}

// --- AC3D: a world holding a triangle ---

const std::string kAcTriangle = "OBJECT poly\nname \"tri\"\nnumvert 3\n0 0 0\n1 0 0\n0 1 0\nnumsurf 1\nSURF 0x10\nmat 0\n"
                                "refs 3\n0 0 0\n1 0 0\n2 0 0\nkids 0\n";

std::string acWorld(const std::string& kids)
{
    return "AC3Db\nMATERIAL \"\" rgb 1 1 1  amb 0.2 0.2 0.2  emis 0 0 0  spec 0.5 0.5 0.5  shi 10  trans 0\n"
           "OBJECT world\n" + kids;
}

// --- .osgt ---

const std::string kOsgtHead = "#Ascii Scene \n#Version 161 \n#Generator OpenSceneGraph 3.6.5 \n\nosg::Geode {\n"
                              "  UniqueID 1 \n";

std::string osgt(const std::string& body) { return kOsgtHead + body; }

const std::string kOsgtGeometry = "  Drawables 1 {\n    osg::Geometry {\n      UniqueID 2 \n      VertexArray TRUE {\n"
                                  "        osg::Vec3Array {\n          UniqueID 3 \n          Binding BIND_PER_VERTEX \n"
                                  "          vector 3 {\n            0 0 0 \n            1 0 0 \n            0 1 0 \n"
                                  "          }\n        }\n      }\n    }\n  }\n}\n";

std::string stlFacets(const std::string& facets) { return "solid t\n" + facets + "endsolid t" + std::string(60, ' ') + "\n"; }

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"PlyText", "ply", ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), ""},
        {"PlyBinary", "ply", binaryPly(3, 2), ""},
        {"PlyCutShortInItsData", "ply", ply("0 0 0\n1 0 0\n"), ""},
        {"PlyBlankHeaderLine", "ply", "ply\nformat ascii 1.0\n\nelement vertex 1\nproperty float x\nend_header\n0\n",
         "PLY header line 3 has no words"},
        {"PlyPropertyBeforeAnyElement", "ply", "ply\nformat ascii 1.0\nproperty float x\nelement vertex 1\nend_header\n0\n",
         "PLY header line 3 has a property before any element"},
        {"PlyElementWithoutCount", "ply", "ply\nformat ascii 1.0\nelement vertex\nproperty float x\nend_header\n0\n",
         "PLY header line 3 gives an element no name or count"},
        {"PlyElementWithoutProperties", "ply",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nelement face 0\nend_header\n0\n",
         "PLY element 'face' has no properties"},
        // The reader gives up on these with the file left open.
        {"PlyOfAnotherMagic", "ply", "solid t\nendsolid t\n", "PLY file does not start with a line 'ply'"},
        {"PlyOfAFormatTheReaderDoesNotKnow", "ply", swapped(ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "ascii", "text"),
         "PLY header line 2 gives a format the reader does not know"},
        {"PlyFormatLineOfFourWords", "ply", swapped(ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "ascii 1.0", "ascii 1.0 x"),
         "PLY header line 2 gives a format the reader does not know"},
        {"PlyWithoutElements", "ply", "ply\nformat ascii 1.0\nend_header\n", "PLY header names no element"},
        {"PlyFacesWithoutVertices", "ply",
         "ply\nformat ascii 1.0\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n0\n",
         "PLY faces come without a vertex element"},
        {"PlyShortDataLine", "ply", ply("0 0 0\n1 0\n0 1 0\n3 0 1 2\n"),
         "PLY data line 11 holds fewer values than a vertex takes"},
        {"PlyListLongerThanItsLine", "ply", ply("0 0 0\n1 0 0\n0 1 0\n9 0 1 2\n"),
         "PLY list of a face counts more values than the line holds"},
        {"PlyNegativeIndex", "ply", ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 -5\n"), "PLY face names vertex -5 of 3"},
        {"PlyLastLineWithoutBreak", "ply", ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2"),
         "PLY data line 13 does not end with a line break"},
        {"PlyFaceListTheReaderDoesNotAskFor", "ply",
         swapped(ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "vertex_indices", "vertex_indexes"),
         "PLY face property 'vertex_indexes' is a list the reader cannot take"},
        {"PlyFaceListOfAnUnknownType", "ply", swapped(ply("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "uchar int", "uchar mnt"),
         "PLY face property 'vertex_indices' has a type the reader does not know"},
        {"PlyVertexList", "ply",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty list uchar float x\nend_header\n1 0\n",
         "PLY vertex property 'x' is a list the reader cannot take"},
        {"PlyBinaryListPastTheFile", "ply", binaryPly(200, 2),
         "PLY list of a face counts more values than the file holds"},
        {"PlyBinaryIndexPastTheVertices", "ply", binaryPly(3, 3), "PLY face names vertex 3 of 3"},

        {"Obj", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", ""},
        {"ObjNormalOfNone", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", "OBJ faces name normal 1 of 0"},
        {"ObjVertexZero", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "OBJ line 4 names vertex 0, which is none"},
        {"ObjVertexBeforeTheFirst", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n",
         "OBJ line 4 names vertex -4, which is none"},
        {"ObjVertexAfterTheLast", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "OBJ faces name vertex 4 of 3"},
        {"ObjFaceOfOneVertexWithANormal", "obj", "v 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1\n",
         "OBJ line 4 gives a face with a normal only one vertex"},
        // Without a normal, or as a line or point, one vertex is read safely.
        {"ObjFaceOfOneVertex", "obj", "v 0 0 0\nvn 0 0 1\nf 1\nl 1//1\np 1//1\nf 1//1 1//1\n", ""},
        // sscanf reads "1e" as 1 where strtod stops before the "e": five numbers, a null dereference.
        {"ObjVertexOfFiveWithAnExponentWithoutDigits", "obj", "v 0 0 0 1e 1\nf 1//\n",
         "OBJ line 1 gives a vertex other than 3, 4, 6 or 7 numbers"},
        {"ObjColourOfSomeVertices", "obj", "v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "OBJ faces name vertex 3 of 1 coloured"},
        {"ObjColourFieldsFewerThanTheVertices", "obj", "#MRGB ffff0000\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "OBJ faces name vertex 3 of 1 coloured"},
        {"ObjColourFieldsForEveryVertex", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n#MRGB ffff0000ff00ff00ff0000ff\nf 1 2 3\n", ""},
        {"ObjColourLineWithoutFields", "obj", "#MRGB  \nv 0 0 0\np 1\n", "OBJ line 1 is a colour line that ends before its fields"},
        // After a backslash every line break up to the next byte joins too.
        {"ObjLinesJoinedOverABlankLine", "obj", "v 0 0 0\nv 1 0 0\np \\\n\n0 1\n", "OBJ line 3 names vertex 0, which is none"},
        {"ObjLinesJoinedUntilACarriageReturn", "obj", "v 0 0 0\np 1 \\\n\r\n\n0\n", ""},
        // The reader's buffer ends lines, not a zero byte: the rest of this one
        // would come back as lines of their own.
        {"ObjLongLineAfterAZeroByte", "obj", "v 0 0 0\n#" + std::string(1, '\0') + std::string(4100, 'x') + "\n",
         "OBJ line 2 is longer than 4000 bytes"},

        {"StlText", "stl", stlFacets("facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                                     "endloop\nendfacet\n"),
         ""},
        {"StlBinary", "stl", std::string("solid but binary").append(64, ' ') + pack({1}) + std::string(50, '\0'), ""},
        {"StlFourthVertexBeforeAnyNormal", "stl",
         stlFacets("vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\n"),
         "STL vertex on line 5 is a fourth one before any facet normal"},
        {"StlFacetOfTwoVertices", "stl",
         stlFacets("facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\n"),
         "STL solid 1 has 2 vertices for 1 facets"},

        {"DirectX", "x", directX(kVertices, " 1;\n 3;0,1,2;;\n", kMaterialList), ""},
        {"DirectXMaterialLineShort", "x",
         directX(kVertices, " 1;\n 3;0,1,2;;\n", kMaterialList, "Material mat {\n 1.0;1.0;1.0;\n 0.0;\n}\n"),
         "DirectX line 3 holds too few values for its material line"},
        {"DirectXVertexShort", "x", directX(" 3;\n 0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n", " 1;\n 3;0,1,2;;\n", kMaterialList),
         "DirectX line 10 holds a vertex of fewer than 3 values"},
        {"DirectXFaceShort", "x", directX(kVertices, " 1;\n 3;0,1;;\n", kMaterialList),
         "DirectX line 14 holds a face of fewer indices than it counts"},
        {"DirectXFaceIndexPastTheVertices", "x", directX(kVertices, " 1;\n 3;0,1,7;;\n", kMaterialList),
         "DirectX mesh 1 names vertex 7 of 3"},
        {"DirectXFaceMaterialPastTheList", "x",
         directX(kVertices, " 1;\n 3;0,1,2;;\n", " MeshMaterialList {\n  1;\n  1;\n  5;;\n  {mat}\n }\n"),
         "DirectX mesh 1 gives a face material 5 of 1"},
        {"DirectXMaterialBeforeTheListCount", "x", directX(kVertices, " 1;\n 3;0,1,2;;\n", " MeshMaterialList {\n  {mat}\n }\n"),
         "DirectX line 16 gives a material before the material list's count"},
        {"DirectXNormalIndexPastTheNormals", "x",
         directX(kVertices, " 1;\n 3;0,1,2;;\n", kMaterialList + " MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,4;;\n }\n"),
         "DirectX mesh 1 names normal 4 of 1"},

        {"Tds", "3ds", tdsFile(kTdsPoints + tdsTexCoords(3) + tdsFaces(2)), ""},
        {"TdsFaceIndexPastTheVertices", "3ds", tdsFile(kTdsPoints + tdsFaces(3)), "3DS mesh at byte 22 names vertex 3 of 3"},
        // Vertex flags and first texture coordinates grow the vertices.
        {"TdsVerticesGrownByFlags", "3ds", tdsFile(kTdsPoints + tds(0x4111, le16(4) + std::string(8, '\0')) + tdsFaces(3)), ""},
        {"TdsTexCoordsAgainPastTheVertices", "3ds", tdsFile(kTdsPoints + tdsTexCoords(3) + tdsTexCoords(4) + tdsFaces(2)),
         "3DS mesh gives 4 texture coordinates again for 3 vertices"},
        {"TdsChunkOfSizeZero", "3ds", tdsFile(kTdsPoints + le16(0x4150) + pack({0}) + tdsFaces(2)),
         "3DS chunks lead back to byte 72 for ever"},
        {"TdsChunkSizeThatWraps", "3ds", tdsFile(kTdsPoints + le16(0x4150) + pack({-44}) + tdsFaces(2)),
         "3DS chunks lead back to byte 28 for ever"},
        // Three points counted, one given: the levels end with the file.
        {"TdsPointsPastTheEnd", "3ds", tdsFile(le16(0x4110) + pack({44}) + le16(3) + packFloats({0, 0, 0})),
         "3DS chunk 0x4110 at byte 28 holds values past the end of the file"},
        {"TdsFileCutShort", "3ds", tdsFile(kTdsPoints).substr(0, 60), "3DS chunk 0x4D4D at byte 0 runs past the end of the file"},
        // A project file's root, cut short (the reader walked past the end for ever).
        {"TdsProjectCutShort", "3ds", std::string("\x3D\xC2\x05\x00\xC2\x11\x00\x32\x00\x00\x00\x00\x6F", 13),
         "3DS chunk 0xC23D at byte 0 runs past the end of the file"},
        {"TdsProjectLevelPastTheEnd", "3ds", tds(0xC23D, tds(0x3D3D, le16(0x2100) + pack({1000}) + packFloats({1, 1, 1}))),
         "3DS chunk 0x2100 at byte 12 runs past the end of the file"},
        {"TdsLevelPastTheEnd", "3ds", tds(0x4D4D, tds(0x3D3D, le16(0x2100) + pack({1000}) + packFloats({1, 1, 1}))),
         "3DS chunk 0x2100 at byte 12 runs past the end of the file"},
        {"TdsHeaderPastTheEnd", "3ds", tdsFile(kTdsPoints + tdsFaces(2) + "\x20\x41"), "3DS chunk header at byte 88 lies past the end of the file"},
        {"TdsNestedAHundredThousandDeep", "3ds", [] {
             const int depth = 100000;
             std::string nested;
             for (int i = 0; i < depth; ++i)
                 nested += le16(0xAFFF) + pack({6 * (depth - i)});
             return tds(0x4D4D, nested);
         }(), ""},
        // A light's chunks follow its position.
        {"TdsLightChunkOfSizeZero", "3ds",
         tds(0x4D4D, tds(0x3D3D, tds(0x4000, std::string("lamp", 5) + tds(0x4600, packFloats({0, 0, 0}) + le16(0x0010) + pack({0}))))),
         "3DS chunks lead back to byte 41 for ever"},
        {"TdsMaskMapPastTheEnd", "3ds", tds(0x4D4D, tds(0x3D3D, tds(0xAFFF, le16(0xA33E) + pack({1000})))),
         "3DS chunk 0xA33E at byte 18 runs past the end of the file"},
        {"TdsGradientOfThreeColoursOfEachKind", "3ds", tds(0x4D4D, tds(0x3D3D, tds(0x1300, packFloats({0.5f}) + [] {
                                                             std::string colours;
                                                             for (int i = 0; i < 3; ++i)
                                                                 colours += tds(0x0010, packFloats({1, 1, 1})) + tds(0x0013, packFloats({1, 1, 1}));
                                                             return colours;
                                                         }()))),
         ""},
        {"TdsGradientOfFourColours", "3ds", tds(0x4D4D, tds(0x3D3D, tds(0x1300, packFloats({0.5f}) + [] {
                                                  std::string colours;
                                                  for (int i = 0; i < 4; ++i)
                                                      colours += tds(0x0013, packFloats({1, 1, 1}));
                                                  return colours;
                                              }()))),
         "3DS gradient at byte 12 gives more than 3 colours of a kind"},
        {"TdsKeyframer", "3ds", tdsKeyframer(tdsNode(0xFFFF) + tdsNode(0)), ""},
        {"TdsNodeParentOfNone", "3ds", tdsKeyframer(tdsNode(0xFFFF) + tdsNode(7)), "3DS keyframer node 1 names parent 7, which is no node"},
        // An id chunk renumbers its node.
        {"TdsNodeParentByItsId", "3ds", tdsKeyframer(tdsNode(0xFFFF, tds(0xB030, le16(7))) + tdsNode(7)), ""},
        {"TdsFirstNodeWithAParent", "3ds", tdsKeyframer(tdsNode(1) + tdsNode(0xFFFF)), "3DS keyframer's first node names a parent"},
        {"TdsTrackKeyOfAllSplineValues", "3ds", tdsKeyframer(tdsNode(0xFFFF, tdsTrack(0x1F, 5, 12))), ""},
        {"TdsTrackKeyShortOfItsSplineValues", "3ds", tdsKeyframer(tdsNode(0xFFFF, tdsTrack(0x1F, 3, 12))),
         "3DS chunk 0xB020 at byte 32 holds keys past the end of the file"},
        {"TdsTrackCountingMoreKeysThanTheFileHolds", "3ds",
         tdsKeyframer(tdsNode(0xFFFF, tds(0xB020, le16(0) + pack({0, 0, 0x7FFFFFFF})))),
         "3DS chunk 0xB020 at byte 32 holds keys past the end of the file"},
        {"TdsShorterThanAHeader", "3ds", std::string("MM\x06", 3), "3DS file is shorter than a chunk header"},
        // The reader gives up at a mesh too short to open, before its faces.
        {"TdsMeshTooShortToOpen", "3ds", tds(0x4D4D, tds(0x3D3D, tds(0x4000, std::string("tri", 4) + le16(0x4100) + pack({2}) + tdsFaces(7)))), ""},

        {"Ac", "ac", acWorld("kids 1\n" + kAcTriangle), ""},
        {"AcMoreKidsThanObjects", "ac", acWorld("kids 2\n" + kAcTriangle), "AC3D object counts 2 kids but 1 objects follow"},
        // An overflowing count reads as the largest, a negative one wraps.
        {"AcKidsCountThatOverflows", "ac", acWorld("kids 22222222222222222222\n" + kAcTriangle),
         "AC3D object counts 4294967295 kids but 1 objects follow"},
        {"AcNegativeKidsCount", "ac", acWorld("kids -1\n" + kAcTriangle), "AC3D object counts 4294967295 kids but 1 objects follow"},
        // The reader reserves and reads what numvert and refs count.
        // The reader's count stays unset: seconds and gigabytes of empty groups.
        {"AcKidsWithoutItsCount", "ac", acWorld("kids 1\nOBJECT poly\nkids"), "AC3D kids gives no count"},
        {"AcKidsCountThatIsNoNumber", "ac", acWorld("kids 1\nOBJECT poly\nkids x\n"), "AC3D kids gives no count"},
        {"AcNumvertWithoutItsCount", "ac", acWorld("kids 1\nOBJECT poly\nnumvert "), "AC3D numvert gives no count"},
        {"AcNumvertCountThatIsNoNumber", "ac", acWorld("kids 1\nOBJECT poly\nnumvert x\n0 0 0\n"), "AC3D numvert gives no count"},
        {"AcNumvertAboveItsVertices", "ac", acWorld("kids 1\nOBJECT poly\nnumvert 50000000\n0 0 0\n"),
         "AC3D numvert counts 50000000 vertices but 1 follow"},
        {"AcVertexOfTwoNumbers", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "1 0 0\n0 1 0\nnumsurf", "1 0\n0 1 0\nnumsurf")),
         "AC3D numvert counts 3 vertices but 2 follow"},
        {"AcVertexOfAWordThatIsNoNumber", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "0 1 0\nnumsurf", "0 1 nan\nnumsurf")),
         "AC3D numvert counts 3 vertices but 2 follow"},
        {"AcRefsAboveItsReferences", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "refs 3", "refs 50000000")),
         "AC3D refs counts 50000000 references but 3 follow"},
        {"AcNegativeRefsCount", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "refs 3", "refs -1")),
         "AC3D refs counts 4294967295 references but 3 follow"},
        {"AcRefsWithoutItsCount", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "refs 3\n0 0 0\n1 0 0\n2 0 0\nkids 0\n", "refs")),
         "AC3D refs gives no count"},
        // Numbers the stream reads in other spellings; the reader stops at a
        // surface count above its surfaces, at the first missing "SURF".
        {"AcNumbersSpelledOtherwise", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "1 0 0\n0 1 0", "+1.5e2 -0 .5\n0 1E-3 0.")), ""},
        {"AcNumsurfAboveItsSurfaces", "ac", acWorld("kids 1\n" + swapped(kAcTriangle, "numsurf 1", "numsurf 50000000")), ""},

        {"Lwo", "lwo", lwo(chunk("PNTS", std::string(24, '\0'), 24)), ""},
        {"LwoChunkPastItsForm", "lwo", lwo(chunk("PNTS", std::string(12, '\0'), 4000)),
         "LWO chunk 'PNTS' at byte 12 runs past its end"},
        {"LwoChunkHeaderCutShort", "lwo", lwo("PNTS\0\0"), "LWO chunk header at byte 12 is cut short"},
        {"LwoPartOfAPoint", "lwo", lwo(chunk("PNTS", std::string(14, '\0'), 14)),
         "LWO point list at byte 12 holds a part of a point"},

        {"Md2", "md2", md2(2, 0), ""},
        {"Md2TriangleIndexPastTheVertices", "md2", md2(9, 0), "MD2 triangle 0 names vertex 9 of 3"},
        {"Md2NormalIndexPastTheNormals", "md2", md2(2, 200), "MD2 frame 0 names normal 200 of 162"},
        {"Md2HeaderCutShort", "md2", md2(2, 0).substr(0, 67), "MD2 header is cut short"},
        // Bytes the reader compares with its magic and version, and no more.
        {"Md2CutInItsVersion", "md2", std::string("IDP2\x08\0\0", 7), "MD2 header is cut short"},
        {"Md2Empty", "md2", "", "MD2 header is cut short"},
        {"Md2OfAnotherVersion", "md2", std::string("IDP2\x09\0\0", 7), ""},
        {"Md2OfAnotherMagic", "md2", "IDQ", ""},
        {"Md2FrameOutsideTheFile", "md2", md2(2, 0, 100000), "MD2 frame 0 lies outside the file"},
        // 52 bytes a frame: the header's 40 and 4 for each of the 3 vertices.
        {"Md2OneFrameOfAnySize", "md2", md2Frames(0, 1), ""},
        {"Md2FramesThatOverlap", "md2", md2Frames(51, 2), "MD2 frame size 51 is smaller than a frame of 52 bytes"},
        {"Md2ManyFramesInOne", "md2", md2Frames(0, 9437184), "MD2 frame size 0 is smaller than a frame of 52 bytes"},

        {"Osgt", "osgt", osgt(kOsgtGeometry), ""},
        {"OsgtQuotedStringThatNeverCloses", "osgt", osgt("  Name \"box\n}\n"), ".osgt quoted string never closes"},
        {"OsgtCutAfterAName", "osgt", osgt("  Name "), ".osgt text ends before its objects close"},
        {"OsgtCountBeyondItsBlock", "osgt", osgt("  Drawables 2000000000 {\n  }\n}\n"),
         ".osgt block counts 2000000000 entries but holds 0 values"},
        {"OsgtPrimitiveSetOfAnotherClass", "osgt",
         osgt("  Drawables 1 {\n    osg::Geometry {\n      UniqueID 2 \n      PrimitiveSetList 1 {\n"
              "        osg::DrawArrays {\n          UniqueID 3 \n        }\n        osg::Node {\n          UniqueID 4 \n"
              "        }\n      }\n    }\n  }\n}\n"),
         ".osgt primitive set list holds 'osg::Node', which is no primitive set"},
        {"OsgtNumberOfTwoClasses", "osgt",
         osgt("  Drawables 1 {\n    osg::Geometry {\n      UniqueID 1 \n      PrimitiveSetList 1 {\n"
              "        osg::DrawArrays {\n          UniqueID 1 \n        }\n      }\n    }\n  }\n}\n"),
         ".osgt object 1 is both a osg::Geode and a osg::Geometry"},
        // A word before UniqueID makes the reader take "UniqueID" as the
        // number: 0 for the state set and for the primitive set alike.
        {"OsgtNumberOutOfPlace", "osgt",
         osgt("  StateSet TRUE {\n    osg::StateSet {\n      U UniqueID 2 \n    }\n  }\n  Drawables 1 {\n"
              "    osg::Geometry {\n      UniqueID 3 \n      PrimitiveSetList 1 {\n        osg::DrawArrays {\n"
              "          X UniqueID 4 \n        }\n      }\n    }\n  }\n}\n"),
         ".osgt object UniqueID is both a osg::StateSet and a osg::DrawArrays"},
        {"OsgtNumberWrittenTwoWays", "osgt",
         osgt("  StateSet TRUE {\n    osg::StateSet {\n      UniqueID -1 \n    }\n  }\n  Drawables 1 {\n"
              "    osg::Geometry {\n      UniqueID 0xffffffff \n    }\n  }\n}\n"),
         ".osgt object 0xffffffff is both a osg::StateSet and a osg::Geometry"},
        {"OsgtPrimitiveSetsOfAnEarlierVersion", "osgt",
         "#Ascii Scene \n#Version 100 \nosg::Geometry {\n  UniqueID 1 \n  PrimitiveSetList 1 {\n"
         "    osg::DrawArrays {\n      UniqueID 2 \n    }\n  }\n}\n",
         ".osgt version 100 comes before its primitive set lists"},
        // The reader takes the version from the fourth word, here "#Version".
        {"OsgtVersionOutOfPlace", "osgt",
         "#Ascii Scene 1 \n#Version 161 \nosg::Geometry {\n  UniqueID 1 \n  PrimitiveSetList 1 {\n"
         "    osg::DrawArrays {\n      UniqueID 2 \n    }\n  }\n}\n",
         ".osgt version 0 comes before its primitive set lists"},
        // A word that is no name reads as the number it starts with.
        {"OsgtDataVarianceOutOfRange", "osgt", osgt("  DataVariance 8STATIC \n}\n"),
         ".osgt data variance '8STATIC' is none of DYNAMIC, STATIC and UNSPECIFIED"},
        // Read up to its zero byte, the word is empty and the reader's value stays unset.
        {"OsgtDataVarianceOfAZeroByte", "osgt", osgt("  DataVariance " + std::string("\0IC", 3) + " \n}\n"),
         ".osgt data variance '' is none of DYNAMIC, STATIC and UNSPECIFIED"},
        {"OsgtDataVarianceAsANumber", "osgt", osgt("  DataVariance 1 \n}\n"), ""},
        {"OsgtPrimitiveSetListCountingMoreThanItHolds", "osgt",
         osgt("  Drawables 1 {\n    osg::Geometry {\n      PrimitiveSetList 2 {\n        osg::DrawArrays {\n"
              "          Mode TRIANGLES \n        }\n      }\n    }\n  }\n}\n"),
         ".osgt primitive set list counts 2 but holds 1"},
        {"OsgtPrimitiveSetListWithoutItsBlock", "osgt",
         osgt("  Drawables 1 {\n    osg::Geometry {\n      PrimitiveSetList 11 1 1 {\n        osg::DrawArrays {\n"
              "        }\n      }\n    }\n  }\n}\n"),
         ".osgt primitive set list counts 11 but opens no block"},
        {"OsgtNegativeCount", "osgt", osgt("  Drawables -1 {\n  }\n}\n"), ".osgt block counts -1 entries but holds 0 values"},
    };
    return all;
}

class ModelChecks : public ::testing::TestWithParam<Case>
{
};

TEST_P(ModelChecks, RefusesWhatTheReaderMishandlesAndNothingElse)
{
    const Case& c = GetParam();
    EXPECT_EQ(c.reason, LoaderUtils::modelRefusal(c.extension, c.bytes.data(), c.bytes.size()));
    // A file is checked as its bytes are.
    quvtest::TempDir folder;
    const std::string file = folder.write(std::string("model.") + c.extension, c.bytes);
    EXPECT_EQ(c.reason, LoaderUtils::modelFileRefusal(file));
}

INSTANTIATE_TEST_SUITE_P(Formats, ModelChecks, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ModelChecksFiles, OtherFormatsAndUnreadableFilesAreLeftToTheReader)
{
    EXPECT_TRUE(LoaderUtils::hasModelCheck("ply"));
    EXPECT_FALSE(LoaderUtils::hasModelCheck("dxf"));
    EXPECT_EQ("", LoaderUtils::modelRefusal("dxf", "\0", 1));
    EXPECT_EQ("", LoaderUtils::modelFileRefusal("/nonexistent/model.ply"));
    quvtest::TempDir folder;
    // The extension counts in any case.
    EXPECT_EQ("PLY header names no element", LoaderUtils::modelFileRefusal(folder.write("MODEL.PLY", "ply\nformat ascii 1.0\nend_header\n")));
}

} // namespace
