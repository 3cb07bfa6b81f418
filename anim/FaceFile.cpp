#include "anim/FaceFile.h"

#include <osg/Notify>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>

// --- Records ---

FaceGeom::FaceGeom() : vertices(new osg::Vec3Array), texCoords(new osg::Vec2Array) {}

FaceGeom::FaceGeom(const FaceGeom& other)
    : osg::Referenced(), name(other.name), texture(other.texture), diffuse(other.diffuse),
      specular(other.specular), mipmap(other.mipmap), vertices(new osg::Vec3Array(*other.vertices)),
      texCoords(new osg::Vec2Array(*other.texCoords)), vertexIndices(other.vertexIndices),
      texIndices(other.texIndices), clampIndices(other.clampIndices)
{
}

FaceTarget::FaceTarget() : offsets(new osg::Vec3Array) {}

FaceTarget::FaceTarget(const FaceTarget& other)
    : osg::Referenced(), name(other.name), vertexIndices(other.vertexIndices),
      offsets(new osg::Vec3Array(*other.offsets))
{
}

FaceMorph::FaceMorph(const FaceMorph& other) : osg::Referenced(), name(other.name)
{
    for (const osg::ref_ptr<FaceTarget>& target : other.targets)
        targets.push_back(new FaceTarget(*target));
}

QuvFaceObject::QuvFaceObject(const QuvFaceObject& other) : osg::Referenced(), name(other.name)
{
    for (const osg::ref_ptr<FaceGeom>& geometry : other.geometries)
        geometries.push_back(new FaceGeom(*geometry));
    for (const osg::ref_ptr<FaceMorph>& morph : other.morphs)
        morphs.push_back(new FaceMorph(*morph));
}

// --- Tokens ---

namespace {

const char* const kBlanks = " \t\n\r";

} // namespace

std::string FaceTokenizer::next()
{
    for (;;)
    {
        if (!_pending)
        {
            if (!_in.good() || !std::getline(_in, _line))
                return std::string();
            const std::size_t first = _line.find_first_not_of(kBlanks);
            if (first == std::string::npos || _line[first] == '\0' || _line[first] == '#')
                continue;
            _position = 0;
            _pending = true;
        }
        const std::size_t start = _line.find_first_not_of(kBlanks, _position);
        if (start == std::string::npos)
        {
            _pending = false;
            continue;
        }
        if (_line[start] == '"')
        {
            const std::size_t end = _line.find_first_of("\"\n\r", start + 1);
            const std::string token = _line.substr(start + 1, end == std::string::npos ? std::string::npos
                                                                                         : end - start - 1);
            _position = end == std::string::npos ? _line.size() : (_line[end] == '"' ? end + 1 : end);
            return token;
        }
        const std::size_t end = _line.find_first_of(kBlanks, start);
        _position = end == std::string::npos ? _line.size() : end;
        return _line.substr(start, _position - start);
    }
}

// --- Reading ---

namespace {

bool isKeyword(const std::string& token, const char* keyword)
{
    return token.size() == std::strlen(keyword) &&
           std::equal(token.begin(), token.end(), keyword,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(b); });
}

// A number at the start of the token, in the C locale whatever the process's
// locale (a leading "+" allowed, trailing text ignored); false, the value
// unchanged, when the token does not start with one.
template <class T>
bool scan(const std::string& token, T& value)
{
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    T parsed{};
    if (std::from_chars(begin, end, parsed).ec != std::errc())
        return false;
    value = parsed;
    return true;
}

// Indices that no array can have: negative ones and those beyond 32 bits.
const unsigned kOutOfRange = UINT_MAX;

bool scanIndex(const std::string& token, unsigned& index)
{
    long long value = 0;
    if (!scan(token, value))
        return false;
    index = value < 0 || value >= static_cast<long long>(kOutOfRange) ? kOutOfRange : static_cast<unsigned>(value);
    return true;
}

class FaceReader
{
public:
    FaceReader(std::istream& in) : _tokens(in) {}

    osg::ref_ptr<QuvFaceObject> read(const std::string& name)
    {
        osg::ref_ptr<QuvFaceObject> face = new QuvFaceObject(name);
        for (std::string token = _tokens.next(); !token.empty(); token = _tokens.next())
        {
            if (isKeyword(token, "face"))
            {
                readFace(*face);
                return face;
            }
            if (token == "{")
                skipBlock();
        }
        return nullptr;
    }

private:
    // Reads up to the "}" of a block whose "{" was just read.
    void skipBlock()
    {
        for (std::string token = _tokens.next(); !token.empty() && token != "}"; token = _tokens.next())
            if (token == "{")
                skipBlock();
    }

    // The tokens of a block body up to its "}" or the end; f gets each one.
    template <class F>
    void body(F&& f)
    {
        for (std::string token = _tokens.next(); !token.empty() && token != "}"; token = _tokens.next())
        {
            if (token == "{")
                skipBlock();
            else
                f(token);
        }
    }

    // The optional name of a block, then its "{"; false without the "{".
    bool blockStart(std::string& name)
    {
        std::string token = _tokens.next();
        if (token != "{" && !token.empty())
        {
            name = token;
            token = _tokens.next();
        }
        return token == "{";
    }

    void readFace(QuvFaceObject& face)
    {
        if (_tokens.next() != "{")
            return;
        body([&](const std::string& token) {
            if (isKeyword(token, "geometry"))
            {
                face.geometries.push_back(new FaceGeom);
                readGeometry(*face.geometries.back());
            }
            else if (isKeyword(token, "morph"))
            {
                face.morphs.push_back(new FaceMorph);
                readMorph(*face.morphs.back());
            }
        });
    }

    void readGeometry(FaceGeom& geometry)
    {
        if (!blockStart(geometry.name))
            return;
        body([&](const std::string& token) {
            if (isKeyword(token, "texture"))
                geometry.texture = _tokens.next();
            else if (isKeyword(token, "mipmap"))
                scan(_tokens.next(), geometry.mipmap);
            else if (isKeyword(token, "diffuse"))
                readColour(geometry.diffuse);
            else if (isKeyword(token, "specular"))
                readColour(geometry.specular);
            else if (isKeyword(token, "vertices"))
                readFloatList<osg::Vec3>(*geometry.vertices);
            else if (isKeyword(token, "texcoords"))
                readFloatList<osg::Vec2>(*geometry.texCoords);
            else if (isKeyword(token, "vertexIndices"))
                readIndexList(geometry.vertexIndices);
            else if (isKeyword(token, "texIndices"))
                readIndexList(geometry.texIndices);
            else if (isKeyword(token, "clampIndices"))
                readIndexList(geometry.clampIndices);
        });
    }

    void readColour(osg::Vec4& colour)
    {
        for (int i = 0; i < 4; ++i)
            scan(_tokens.next(), colour[i]);
    }

    template <class Vec, class Array>
    void readFloatList(Array& values)
    {
        if (_tokens.next() != "{")
            return;
        Vec group;
        unsigned filled = 0;
        for (std::string token = _tokens.next(); !token.empty() && token != "}"; token = _tokens.next())
        {
            float value = 0.0f;
            scan(token, value);
            group[filled] = value;
            if (++filled == Vec::num_components)
            {
                values.push_back(group);
                filled = 0;
            }
        }
    }

    void readIndexList(std::vector<unsigned>& indices)
    {
        if (_tokens.next() != "{")
            return;
        for (std::string token = _tokens.next(); !token.empty() && token != "}"; token = _tokens.next())
        {
            unsigned index = 0;
            if (scanIndex(token, index))
                indices.push_back(index);
        }
    }

    void readMorph(FaceMorph& morph)
    {
        if (!blockStart(morph.name))
            return;
        body([&](const std::string& token) {
            if (isKeyword(token, "target"))
            {
                morph.targets.push_back(new FaceTarget);
                readTarget(*morph.targets.back());
            }
        });
    }

    void readTarget(FaceTarget& target)
    {
        if (!blockStart(target.name))
            return;
        for (;;)
        {
            std::string group[4];
            for (std::string& token : group)
            {
                token = _tokens.next();
                if (token.empty() || token == "}")
                    return;
            }
            unsigned index = 0;
            if (!scanIndex(group[0], index))
                continue;
            osg::Vec3 offset;
            for (int i = 0; i < 3; ++i)
                scan(group[i + 1], offset[i]);
            target.vertexIndices.push_back(index);
            target.offsets->push_back(offset);
        }
    }

    FaceTokenizer _tokens;
};

// Drops the triangles of the geometry that index outside its arrays; whether
// any was dropped.
bool dropBadTriangles(FaceGeom& geometry)
{
    const std::size_t vertices = geometry.vertices->size();
    const std::size_t coordinates = geometry.texCoords->size();
    const bool textured = geometry.texIndices.size() >= geometry.vertexIndices.size();
    std::vector<unsigned> keptVertices, keptCoordinates;
    bool dropped = false;
    for (std::size_t first = 0; first < geometry.vertexIndices.size(); first += 3)
    {
        const std::size_t last = std::min(first + 3, geometry.vertexIndices.size());
        bool bad = false;
        for (std::size_t k = first; k < last; ++k)
            bad = bad || geometry.vertexIndices[k] >= vertices || (textured && geometry.texIndices[k] >= coordinates);
        dropped = dropped || bad;
        for (std::size_t k = first; k < last && !bad; ++k)
        {
            keptVertices.push_back(geometry.vertexIndices[k]);
            if (k < geometry.texIndices.size())
                keptCoordinates.push_back(geometry.texIndices[k]);
        }
    }
    for (std::size_t k = geometry.vertexIndices.size(); k < geometry.texIndices.size(); ++k)
        keptCoordinates.push_back(geometry.texIndices[k]);
    geometry.vertexIndices.swap(keptVertices);
    geometry.texIndices.swap(keptCoordinates);
    return dropped;
}

bool dropBadClampIndices(FaceGeom& geometry)
{
    const std::size_t before = geometry.clampIndices.size();
    const std::size_t vertices = geometry.vertices->size();
    geometry.clampIndices.erase(std::remove_if(geometry.clampIndices.begin(), geometry.clampIndices.end(),
                                               [&](unsigned index) { return index >= vertices; }),
                                geometry.clampIndices.end());
    return geometry.clampIndices.size() != before;
}

// The geometry a target deforms: the last one of its name, as the renderer
// finds it; null for none.
const FaceGeom* targetGeometry(const QuvFaceObject& face, const FaceTarget& target)
{
    const FaceGeom* found = nullptr;
    for (const osg::ref_ptr<FaceGeom>& geometry : face.geometries)
        if (!geometry->name.empty() && geometry->name == target.name)
            found = geometry.get();
    return found;
}

bool dropBadTargetEntries(const QuvFaceObject& face, FaceTarget& target)
{
    const FaceGeom* geometry = targetGeometry(face, target);
    if (!geometry)
        return false;
    std::vector<unsigned> indices;
    osg::ref_ptr<osg::Vec3Array> offsets = new osg::Vec3Array;
    for (std::size_t k = 0; k < target.vertexIndices.size(); ++k)
        if (target.vertexIndices[k] < geometry->vertices->size())
        {
            indices.push_back(target.vertexIndices[k]);
            offsets->push_back((*target.offsets)[k]);
        }
    const bool dropped = indices.size() != target.vertexIndices.size();
    target.vertexIndices.swap(indices);
    target.offsets = offsets;
    return dropped;
}

void dropOutOfRange(QuvFaceObject& face)
{
    bool dropped = false;
    for (const osg::ref_ptr<FaceGeom>& geometry : face.geometries)
    {
        dropped = dropBadTriangles(*geometry) || dropped;
        dropped = dropBadClampIndices(*geometry) || dropped;
    }
    for (const osg::ref_ptr<FaceMorph>& morph : face.morphs)
        for (const osg::ref_ptr<FaceTarget>& target : morph->targets)
            dropped = dropBadTargetEntries(face, *target) || dropped;
    if (dropped)
        osg::notify(osg::WARN) << "** WARNING: Face file '" << face.name
                               << "' has indices outside its arrays; they were left out" << std::endl;
}

} // namespace

osg::ref_ptr<QuvFaceObject> readFaceText(std::istream& in, const std::string& name)
{
    osg::ref_ptr<QuvFaceObject> face = FaceReader(in).read(name);
    if (face)
        dropOutOfRange(*face);
    return face;
}

osg::ref_ptr<QuvFaceObject> readFaceFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
        return nullptr;
    return readFaceText(in, path);
}
