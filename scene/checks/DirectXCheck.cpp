// DirectX text files (.x). The reader reads lines with getline into a
// 256-byte buffer (a longer line stops it for good) and cuts each into tokens
// at spaces, tabs, semicolons and commas. Vector, coordinate, colour and face
// lines are read by the counts before them and their tokens taken by
// position without counting them; a material list is filled before it may
// exist; and when the meshes become geometry every face, normal, material and
// texture coordinate index is looked up unchecked. The check reads the file as
// the reader does and refuses it where the reader would read past a line's
// tokens, through a null list or past an array.

#include "scene/checks/FormatChecks.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

using Face = std::vector<unsigned>;

struct Mesh
{
    std::size_t vertices = 0;
    std::vector<Face> faces;
    bool normals = false;
    std::size_t normalCount = 0;
    std::vector<Face> faceNormals;
    bool texCoords = false;
    std::size_t texCoordCount = 0;
    bool materialList = false;
    std::size_t materials = 0;
    std::vector<unsigned> faceIndices;
};

class DirectXReader
{
public:
    DirectXReader(const char* bytes, std::size_t size) : _bytes(bytes), _size(size) {}

    // The reason the reader would fail unsafely, or empty.
    std::string check()
    {
        Line line;
        if (!next(line) || line.text.find("xof") == std::string::npos)
            return std::string();
        parseSection();
        return _reason.empty() ? convert() : _reason;
    }

private:
    struct Line
    {
        std::string text; // up to a zero byte, as the reader's C strings end
        std::vector<std::string> tokens;
        int number = 0;
        bool has(char c) const { return text.find(c) != std::string::npos; }
    };

    // One getline: false at the end, after a failed read (a line of 256 bytes
    // or more stops the stream) and once the check found a reason.
    bool next(Line& line)
    {
        if (_stopped || !_reason.empty() || _at >= _size)
            return false;
        std::size_t end = _at;
        while (end < _size && _bytes[end] != '\n')
            ++end;
        if (end - _at > 255)
        {
            _stopped = true;
            return false;
        }
        const std::string raw(_bytes + _at, end - _at);
        _at = end < _size ? end + 1 : end;
        line.text = raw.substr(0, raw.find('\0'));
        line.number = ++_number;
        line.tokens.clear();
        const char* delimiters = " \t\r\n;,";
        std::size_t last = line.text.find_first_not_of(delimiters);
        while (last != std::string::npos)
        {
            const std::size_t pos = line.text.find_first_of(delimiters, last);
            line.tokens.push_back(line.text.substr(last, pos == std::string::npos ? std::string::npos : pos - last));
            last = pos == std::string::npos ? pos : line.text.find_first_not_of(delimiters, pos);
        }
        return true;
    }

    // The next line with tokens; false at the end.
    bool nextWithTokens(Line& line)
    {
        while (next(line))
            if (!line.tokens.empty())
                return true;
        return false;
    }

    void unsafe(const Line& line, const std::string& what)
    {
        if (_reason.empty())
            _reason = "DirectX line " + std::to_string(line.number) + " " + what;
    }

    static unsigned count(const std::string& token) { return static_cast<unsigned>(std::atoi(token.c_str())); }

    void parseSection()
    {
        Line line;
        while (next(line))
        {
            if (line.has('}'))
                return;
            if (!line.has('{') || line.tokens.empty())
                continue;
            const std::string& kind = line.tokens[0];
            if (kind == "Mesh")
            {
                _meshes.emplace_back();
                parseMesh(_meshes.size() - 1);
            }
            else if (kind == "Material")
            {
                parseMaterial();
                _materials.push_back(line.tokens.size() > 1 ? line.tokens[1] : std::string());
            }
            else
                parseSection();
        }
    }

    // Meshes are named by index: parsing a section may add meshes.
    void parseMesh(std::size_t mesh)
    {
        unsigned vertices = 0, faces = 0;
        Line line;
        while (nextWithTokens(line))
        {
            if (line.has('}'))
                break;
            if (line.has('{'))
            {
                const std::string& kind = line.tokens[0];
                if (kind == "MeshMaterialList")
                    parseMaterialList(mesh);
                else if (kind == "MeshNormals")
                    parseNormals(mesh);
                else if (kind == "MeshTextureCoords")
                    parseTexCoords(mesh);
                else
                    parseSection();
            }
            else if (vertices == 0)
            {
                vertices = count(line.tokens[0]);
                _meshes[mesh].vertices += readValues(vertices, 3, "holds a vertex of fewer than 3 values");
            }
            else if (faces == 0)
            {
                faces = count(line.tokens[0]);
                readFaces(faces, _meshes[mesh].faces);
            }
        }
    }

    // Up to n lines of at least `tokens` tokens; the number read.
    std::size_t readValues(unsigned n, std::size_t tokens, const char* what)
    {
        std::size_t read = 0;
        Line line;
        while (read < n && nextWithTokens(line))
        {
            if (line.tokens.size() < tokens)
                unsafe(line, what);
            ++read;
        }
        return read;
    }

    void readFaces(unsigned n, std::vector<Face>& faces)
    {
        Line line;
        for (unsigned read = 0; read < n && nextWithTokens(line); ++read)
        {
            const unsigned corners = count(line.tokens[0]);
            if (line.tokens.size() - 1 < corners)
            {
                unsafe(line, "holds a face of fewer indices than it counts");
                return;
            }
            Face face;
            for (unsigned j = 0; j < corners; ++j)
                face.push_back(count(line.tokens[j + 1]));
            faces.push_back(face);
        }
    }

    void parseMaterial()
    {
        static const std::size_t tokensOfLine[] = {4, 1, 3, 3};
        std::size_t data = 0;
        Line line;
        while (nextWithTokens(line))
        {
            if (line.tokens[0] == "}")
                break;
            if (line.tokens[0] == "TextureFilename")
            {
                while (nextWithTokens(line) && line.tokens[0] != "}")
                {
                }
                continue;
            }
            if (data < 4 && line.tokens.size() < tokensOfLine[data])
                unsafe(line, "holds too few values for its material line");
            ++data;
        }
    }

    void parseMaterialList(std::size_t mesh)
    {
        unsigned materials = 0, indices = 0;
        Line line;
        while (nextWithTokens(line))
        {
            std::string name = line.tokens[0];
            if (name == "{" && line.tokens.size() > 1)
                name = line.tokens[1];
            else if (name.size() > 2 && name.front() == '{' && name.back() == '}')
                name = name.substr(1, name.size() - 2);
            if (isMaterial(name))
            {
                addMaterial(mesh, line);
                continue;
            }
            if (line.has('}'))
                break;
            if (line.has('{'))
            {
                if (line.tokens[0] == "Material")
                {
                    parseMaterial();
                    addMaterial(mesh, line);
                }
                else
                    parseSection();
            }
            else if (materials == 0)
            {
                _meshes[mesh].materialList = true;
                materials = count(line.tokens[0]);
            }
            else if (indices == 0)
            {
                indices = count(line.tokens[0]);
                Line index;
                for (unsigned read = 0; read < indices && nextWithTokens(index); ++read)
                    _meshes[mesh].faceIndices.push_back(count(index.tokens[0]));
            }
        }
        if (!_meshes[mesh].materialList)
            unsafe(line, "ends a material list that has no count");
    }

    bool isMaterial(const std::string& name) const
    {
        for (const std::string& material : _materials)
            if (material == name)
                return true;
        return false;
    }

    void addMaterial(std::size_t mesh, const Line& line)
    {
        if (!_meshes[mesh].materialList)
            unsafe(line, "gives a material before the material list's count");
        ++_meshes[mesh].materials;
    }

    void parseNormals(std::size_t mesh)
    {
        unsigned normals = 0, faces = 0;
        Line line;
        while (nextWithTokens(line))
        {
            if (line.has('}'))
                break;
            if (normals == 0)
            {
                _meshes[mesh].normals = true;
                normals = count(line.tokens[0]);
                _meshes[mesh].normalCount += readValues(normals, 3, "holds a normal of fewer than 3 values");
            }
            else if (faces == 0)
            {
                faces = count(line.tokens[0]);
                readFaces(faces, _meshes[mesh].faceNormals);
            }
        }
    }

    void parseTexCoords(std::size_t mesh)
    {
        Mesh& m = _meshes[mesh];
        Line line;
        while (nextWithTokens(line))
        {
            if (line.has('}'))
                break;
            if (!m.texCoords)
            {
                m.texCoords = true;
                m.texCoordCount = 0;
            }
            const unsigned n = count(line.tokens[0]);
            m.texCoordCount += readValues(n, 2, "holds a texture coordinate of fewer than 2 values");
            // A count that was not met drops the coordinates.
            if (n != m.texCoordCount)
                m.texCoords = false;
        }
    }

    // The meshes as geometry, in order, until the first the reader gives up on.
    std::string convert()
    {
        for (std::size_t i = 0; i < _meshes.size(); ++i)
        {
            Mesh& mesh = _meshes[i];
            const std::string which = "DirectX mesh " + std::to_string(i + 1);
            if (!mesh.materialList)
                break;
            if (!mesh.normals)
            {
                for (const Face& face : mesh.faces)
                    if (face.size() >= 3)
                        for (unsigned index : face)
                            if (index >= mesh.vertices)
                                return which + " names vertex " + std::to_string(index) + " of " +
                                       std::to_string(mesh.vertices);
                mesh.normalCount = mesh.vertices;
                mesh.faceNormals = mesh.faces;
            }
            if (mesh.faces.size() != mesh.faceIndices.size())
                break;
            std::string reason = convertFaces(mesh, which);
            if (!reason.empty())
                return reason;
        }
        return std::string();
    }

    static std::string convertFaces(const Mesh& mesh, const std::string& which)
    {
        for (std::size_t i = 0; i < mesh.faces.size(); ++i)
        {
            const Face& face = mesh.faces[i];
            if (mesh.faceIndices[i] >= mesh.materials)
                return which + " gives a face material " + std::to_string(mesh.faceIndices[i]) + " of " +
                       std::to_string(mesh.materials);
            if (i >= mesh.faceNormals.size() || mesh.faceNormals[i].size() < face.size())
                return which + " has fewer face normals than faces";
            for (std::size_t j = 0; j < face.size(); ++j)
            {
                if (face[j] >= mesh.vertices)
                    return which + " names vertex " + std::to_string(face[j]) + " of " + std::to_string(mesh.vertices);
                if (mesh.faceNormals[i][j] >= mesh.normalCount)
                    return which + " names normal " + std::to_string(mesh.faceNormals[i][j]) + " of " +
                           std::to_string(mesh.normalCount);
                if (mesh.texCoords && face[j] >= mesh.texCoordCount)
                    return which + " has no texture coordinate for vertex " + std::to_string(face[j]);
            }
        }
        return std::string();
    }

    const char* _bytes;
    std::size_t _size;
    std::size_t _at = 0;
    int _number = 0;
    bool _stopped = false;
    std::string _reason;
    std::vector<Mesh> _meshes;
    std::vector<std::string> _materials; // the file's named materials, in order
};

} // namespace

std::string directXRefusal(const char* bytes, std::size_t size) { return DirectXReader(bytes, size).check(); }

} // namespace checks
} // namespace LoaderUtils
