// 3D Studio files (.3ds): chunks of a 16-bit id and a 32-bit size (header
// included), little-endian. The reader walks each level from chunk to chunk
// by those sizes until the level's end or a chunk of id 0, and reads every
// value through a stream without looking at the end of the file: a value
// past it comes from uninitialised bytes, and every read after it fails the
// same way. It turns a mesh's faces into normals and geometry through their
// vertex indices without comparing them with the vertex count. So every
// chunk the reader opens as a level, every chunk header in one and every
// value of the mesh chunks must lie inside the file; no chunk's size may
// lead back to a chunk of its level (the walk would go round for ever; sizes
// add up in 32 bits, so a size of 0 or one that wraps does); the faces must
// name vertices the mesh has; and texture coordinates given a second time
// may not outnumber the vertices (they are written into an array sized by
// the vertex count).

#include "scene/checks/FormatChecks.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

enum : std::uint16_t
{
    kMain = 0x4D4D,
    kLibrary = 0x3DAA,
    kProject = 0xC2C2,
    kEditor = 0x3D3D,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPoints = 0x4110,
    kPointFlags = 0x4111,
    kFaces = 0x4120,
    kTexCoords = 0x4140,
};

// Chunks the reader opens as levels of their own right after their header
// (the editor, materials and their colours, amounts and maps, the keyframer
// and its nodes, the ambient light, the plain background) ...
bool isPlainLevel(std::uint16_t id)
{
    static const std::uint16_t ids[] = {0x3D3D, 0xAFFF, 0xA010, 0xA020, 0xA030, 0xA040, 0xA041, 0xA050, 0xA052,
                                        0xA053, 0xA084, 0xA200, 0xA204, 0xA210, 0xA220, 0xA230, 0xA33A, 0xA33C,
                                        0xA33D, 0xB000, 0xB001, 0xB002, 0xB003, 0xB004, 0xB005, 0xB006, 0xB007,
                                        0x2100, 0x1200};
    for (std::uint16_t level : ids)
        if (id == level)
            return true;
    return false;
}

// ... and after values of their own (named objects, meshes and their faces,
// lights, spotlights, cameras, gradients, fogs, distance cues, views).
bool isLevelAfterValues(std::uint16_t id)
{
    static const std::uint16_t ids[] = {0x4000, 0x4100, 0x4120, 0x4600, 0x4610, 0x4700,
                                        0x1300, 0x2200, 0x2300, 0x2302, 0x3000, 0x7001};
    for (std::uint16_t level : ids)
        if (id == level)
            return true;
    return false;
}

const std::uint32_t kChunkHeaderBytes = 6;
const std::size_t kLongestName = 64; // with its zero byte

std::string hex(std::uint16_t id)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[id >> 12] + digits[(id >> 8) & 15] + digits[(id >> 4) & 15] + digits[id & 15];
}

class Reader
{
public:
    Reader(const char* bytes, std::size_t size) : _bytes(reinterpret_cast<const unsigned char*>(bytes)), _size(size) {}

    std::size_t size() const { return _size; }
    bool has(std::uint64_t at, std::uint64_t count) const { return at <= _size && count <= _size - at; }
    std::uint16_t word(std::uint64_t at) const { return static_cast<std::uint16_t>(_bytes[at] | _bytes[at + 1] << 8); }
    std::uint32_t dword(std::uint64_t at) const
    {
        return std::uint32_t(_bytes[at]) | std::uint32_t(_bytes[at + 1]) << 8 | std::uint32_t(_bytes[at + 2]) << 16 |
               std::uint32_t(_bytes[at + 3]) << 24;
    }
    unsigned char byte(std::uint64_t at) const { return _bytes[at]; }

private:
    const unsigned char* _bytes;
    std::size_t _size;
};

struct Chunk
{
    std::uint16_t id = 0;
    std::uint32_t start = 0, end = 0; // the reader's positions wrap at 32 bits
    // A chunk the reader opens as a level of its own must be at least a
    // header long, or the reader gives up on the whole file there.
    bool tooShortToOpen() const { return end - start < kChunkHeaderBytes; }
};

// What a look at one chunk found: a refusal, or that the reader stops there.
struct Finding
{
    std::string refusal;
    bool stop = false;
};

// The chunks of one level, from `from` to `end`, as the reader visits them.
// A size that leads back to a chunk already seen on the level (a size of 0,
// or one that wraps) keeps the reader walking for ever.
template <typename Visit>
Finding walk(const Reader& file, std::uint32_t from, std::uint32_t end, Visit visit)
{
    std::set<std::uint32_t> seen;
    for (std::uint32_t at = from; at < end;)
    {
        if (!file.has(at, kChunkHeaderBytes))
            return {"3DS chunk header at byte " + std::to_string(at) + " lies past the end of the file"};
        if (!seen.insert(at).second)
            return {"3DS chunks lead back to byte " + std::to_string(at) + " for ever"};
        const Chunk chunk{file.word(at), at, static_cast<std::uint32_t>(at + file.dword(at + 2))};
        if (chunk.id == 0)
            break;
        // Its chunks would be read up to its end, past the end of the file.
        if ((isPlainLevel(chunk.id) || isLevelAfterValues(chunk.id)) && chunk.end > file.size() &&
            chunk.end >= chunk.start)
            return {"3DS chunk " + hex(chunk.id) + " at byte " + std::to_string(at) + " runs past the end of the file"};
        const Finding found = visit(chunk);
        if (!found.refusal.empty() || found.stop)
            return found;
        at = chunk.end;
    }
    return {};
}

struct Mesh
{
    std::uint32_t vertices = 0;
    bool texCoords = false;
    std::vector<std::uint16_t> indices; // of the last face list
};

std::string pastTheEnd(const Chunk& chunk, const char* what)
{
    return "3DS chunk " + hex(chunk.id) + " at byte " + std::to_string(chunk.start) + " holds " + what +
           " past the end of the file";
}

// A mesh chunk's values; `count` values of `bytes` each follow a 16-bit count.
std::string meshValues(const Reader& file, const Chunk& chunk, std::uint64_t bytes, std::uint16_t& count)
{
    const std::uint64_t at = std::uint64_t(chunk.start) + kChunkHeaderBytes;
    if (!file.has(at, 2))
        return pastTheEnd(chunk, "its count");
    count = file.word(at);
    return file.has(at + 2, count * bytes) ? std::string() : pastTheEnd(chunk, "values");
}

Finding meshFinding(const Reader& file, const Chunk& meshChunk)
{
    if (meshChunk.tooShortToOpen())
        return {"", true};
    Mesh mesh;
    const Finding found =
        walk(file, meshChunk.start + kChunkHeaderBytes, meshChunk.end, [&](const Chunk& chunk) -> Finding {
            std::uint16_t count = 0;
            std::string problem;
            switch (chunk.id)
            {
            case kPoints:
                problem = meshValues(file, chunk, 12, count);
                mesh.vertices = count;
                break;
            case kPointFlags:
                problem = meshValues(file, chunk, 2, count);
                mesh.vertices = std::max<std::uint32_t>(mesh.vertices, count);
                break;
            case kTexCoords:
                problem = meshValues(file, chunk, 8, count);
                if (problem.empty() && mesh.texCoords && count > mesh.vertices)
                    return {"3DS mesh gives " + std::to_string(count) + " texture coordinates again for " +
                           std::to_string(mesh.vertices) + " vertices"};
                mesh.vertices = std::max<std::uint32_t>(mesh.vertices, count);
                mesh.texCoords = true;
                break;
            case kFaces:
                if (chunk.tooShortToOpen())
                    return {"", true};
                problem = meshValues(file, chunk, 8, count);
                mesh.indices.clear();
                for (std::uint64_t face = 0; problem.empty() && face < count; ++face)
                    for (std::uint64_t corner = 0; corner < 3; ++corner)
                        mesh.indices.push_back(file.word(std::uint64_t(chunk.start) + kChunkHeaderBytes + 2 + face * 8 + corner * 2));
                break;
            default:
                break;
            }
            return {problem};
        });
    if (!found.refusal.empty() || found.stop)
        return found;
    for (std::uint16_t index : mesh.indices)
        if (index >= mesh.vertices)
            return {"3DS mesh at byte " + std::to_string(meshChunk.start) + " names vertex " + std::to_string(index) +
                    " of " + std::to_string(mesh.vertices)};
    return {};
}

// A named object: its name (up to a zero byte) and then its chunks.
Finding namedObjectFinding(const Reader& file, const Chunk& object)
{
    if (object.tooShortToOpen())
        return {"", true};
    std::uint64_t at = std::uint64_t(object.start) + kChunkHeaderBytes;
    for (std::size_t length = 0;; ++at, ++length)
    {
        if (!file.has(at, 1))
            return {"3DS object name at byte " + std::to_string(object.start) + " runs past the end of the file"};
        // The reader fails the read on a longer name.
        if (length >= kLongestName)
            return {"", true};
        if (file.byte(at) == 0)
            break;
    }
    return walk(file, static_cast<std::uint32_t>(at + 1), object.end, [&](const Chunk& chunk) {
        return chunk.id == kTriangleMesh ? meshFinding(file, chunk) : Finding();
    });
}

// The reader opens levels no deeper than a map in a material in the editor
// in the main chunk; deeper chunks are data to it, and a file of nested
// chunks must not run the check out of stack.
const int kDeepestLevel = 8;

// A level opened right after its header, and the levels within it.
Finding levelFinding(const Reader& file, const Chunk& level, int depth = 1)
{
    if (level.tooShortToOpen())
        return {"", true};
    return walk(file, level.start + kChunkHeaderBytes, level.end, [&](const Chunk& chunk) {
        if (chunk.id == kNamedObject)
            return namedObjectFinding(file, chunk);
        return isPlainLevel(chunk.id) && depth < kDeepestLevel ? levelFinding(file, chunk, depth + 1) : Finding();
    });
}

} // namespace

std::string threeDsRefusal(const char* bytes, std::size_t size)
{
    const Reader file(bytes, size);
    if (!file.has(0, kChunkHeaderBytes))
        return "3DS file is shorter than a chunk header";
    const Chunk root{file.word(0), 0, file.dword(2)};
    if (root.id != kEditor && root.id != kMain && root.id != kLibrary && root.id != kProject)
        return std::string();
    if (root.end > size)
        return "3DS chunk " + hex(root.id) + " at byte 0 runs past the end of the file";
    return levelFinding(file, root).refusal;
}

} // namespace checks
} // namespace LoaderUtils
