#pragma once
// The face file: one talking face as textured triangle meshes (geometries)
// and named morphs, each morph moving chosen vertices of chosen geometries by
// fixed offsets scaled by one weight. Text of our own, read only.
//
// Tokens are separated by blanks, tabs, carriage returns and line feeds; a
// line whose first character that is not one of those is "#" (or NUL) is a
// comment; a token starting with a double quote runs to the next double
// quote or line end. Keywords are compared without regard to case; "{" and
// "}" are exact. The first "face" block is read:
//
//   face { geometry <name> { texture <file> mipmap <0|1> diffuse r g b a
//            specular r g b a vertices { x y z ... } texcoords { u v ... }
//            vertexIndices { ... } texIndices { ... } clampIndices { ... } }
//          morph <name> { target <geometry name> { index dx dy dz ... } } }
//
// Structure errors are not reported: a missing "{" leaves the block empty, a
// missing "}" ends the block at the end of the input, and words that are no
// keyword of their block are ignored (a block they open is skipped). Numbers
// are scanned in the C locale; a float that does not scan is 0 in a list and
// leaves a colour component or the mipmap as it was; an index that is not a
// number is skipped (in a target, with its group of four). After reading,
// triangles with a vertex or texture index outside the arrays, and clamp
// and target entries outside the geometry's vertices (negative ones too),
// are dropped with one warning for the file.

#include <osg/Array>
#include <osg/Referenced>
#include <osg/ref_ptr>
#include <osg/Vec4>

#include <istream>
#include <string>
#include <vector>

// One geometry of a face; the defaults are those of a block that sets nothing.
class FaceGeom : public osg::Referenced
{
public:
    FaceGeom();
    // Every field, with new arrays of the same contents.
    FaceGeom(const FaceGeom& other);

    std::string name;
    std::string texture; // empty: no texture
    osg::Vec4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    osg::Vec4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    int mipmap = 1;
    osg::ref_ptr<osg::Vec3Array> vertices;
    osg::ref_ptr<osg::Vec2Array> texCoords;
    std::vector<unsigned> vertexIndices; // three per triangle
    std::vector<unsigned> texIndices;    // parallel to the vertex indices
    std::vector<unsigned> clampIndices;  // vertices that follow the neck

protected:
    ~FaceGeom() override = default;
};

// The offsets one morph gives the vertices of the geometry of its name.
class FaceTarget : public osg::Referenced
{
public:
    FaceTarget();
    // Every field with a new offset array; the weight starts at 0.
    FaceTarget(const FaceTarget& other);

    std::string name;
    std::vector<unsigned> vertexIndices;
    osg::ref_ptr<osg::Vec3Array> offsets; // parallel to the indices
    float weight = 0.0f;                  // set at run time

protected:
    ~FaceTarget() override = default;
};

class FaceMorph : public osg::Referenced
{
public:
    FaceMorph() = default;
    // The name and copies of the targets.
    FaceMorph(const FaceMorph& other);

    std::string name;
    std::vector<osg::ref_ptr<FaceTarget>> targets;

protected:
    ~FaceMorph() override = default;
};

class QuvFaceObject : public osg::Referenced
{
public:
    explicit QuvFaceObject(std::string path) : name(std::move(path)) {}
    // The name and copies of every geometry and morph.
    QuvFaceObject(const QuvFaceObject& other);

    std::string name; // the path the file was opened with
    std::vector<osg::ref_ptr<FaceGeom>> geometries;
    std::vector<osg::ref_ptr<FaceMorph>> morphs;

protected:
    ~QuvFaceObject() override = default;
};

// The tokens of a face file's text.
class FaceTokenizer
{
public:
    explicit FaceTokenizer(std::istream& in) : _in(in) {}
    // The next token; the empty text at the end of the input (and for a
    // quoted token with nothing between its quotes).
    std::string next();

private:
    std::istream& _in;
    std::string _line;
    std::size_t _position = 0;
    bool _pending = false;
};

// The face of the file (opened in binary mode); null when it cannot be
// opened or holds no face block.
osg::ref_ptr<QuvFaceObject> readFaceFile(const std::string& path);
// The face of the text, named `name`; null when it holds no face block.
osg::ref_ptr<QuvFaceObject> readFaceText(std::istream& in, const std::string& name);
