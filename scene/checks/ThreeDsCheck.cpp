// 3D Studio files (.3ds): chunks of a 16-bit id and a 32-bit size (header
// included), little-endian. The reader opens some chunks as levels of their
// own, each only within the level it belongs to (a light within a named
// object, a map within a material), reads the level's values, then walks its
// chunks by their sizes until the level's end or a chunk of id 0. It reads
// every value through a stream without looking at the end of the file: a
// value past it comes from uninitialised bytes, and every read after it fails
// the same way. It turns a mesh's faces into normals and geometry through
// their vertex indices without comparing them with the vertex count. So
// every level the reader opens, every chunk header in one and every value of
// the mesh chunks and the keyframer's tracks must lie inside the file; no
// chunk's size may lead back to a chunk of its level (the walk would go round
// for ever; sizes add up in 32 bits, so a size of 0 or one that wraps does);
// the faces must name vertices the mesh has; texture coordinates given a
// second time may not outnumber the vertices (they are written into an array
// sized by the vertex count); a gradient holds at most three colours of each
// kind (they are written into an array of three); and a keyframer node's
// parent must be one of its nodes, and never the first node's (the reader
// follows the parent it looks up, and the node before, without a check).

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
    kProject = 0xC23D,
    kEditor = 0x3D3D,
    kKeyframer = 0xB000,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPoints = 0x4110,
    kPointFlags = 0x4111,
    kFaces = 0x4120,
    kTexCoords = 0x4140,
    kLight = 0x4600,
    kSpotlight = 0x4610,
    kCamera = 0x4700,
    kGradient = 0x1300,
    kColour = 0x0010,
    kLinearColour = 0x0013,
    kFog = 0x2200,
    kDistanceCue = 0x2300,
    kLayerFog = 0x2302,
    kViewportLayout = 0x7001,
    kDefaultView = 0x3000,
    kFirstNode = 0xB001, // the seven node kinds, 0xB001 to 0xB007
    kLastNode = 0xB007,
    kNodeHeader = 0xB010,
    kNodeId = 0xB030,
};

// The levels the reader opens within each level it opens. The whole file is
// the main chunk (or a library or project, read alike) or the editor.
bool opens(std::uint16_t level, std::uint16_t chunk)
{
    static const struct
    {
        std::uint16_t level;
        std::vector<std::uint16_t> chunks;
    } levels[] = {
        {kMain, {kEditor, kKeyframer}},
        {kLibrary, {kEditor, kKeyframer}},
        {kProject, {kEditor, kKeyframer}},
        // Viewports, the ambient light, backgrounds, atmospheres, materials
        // and named objects.
        {kEditor, {kViewportLayout, kDefaultView, 0x2100, 0x1200, kGradient, kFog, kDistanceCue, kLayerFog, 0xAFFF,
                   kNamedObject}},
        // Colours, amounts, maps and masks.
        {0xAFFF, {0xA010, 0xA020, 0xA030, 0xA040, 0xA041, 0xA050, 0xA052, 0xA053, 0xA084, 0xA200, 0xA33E, 0xA33A,
                  0xA340, 0xA210, 0xA342, 0xA230, 0xA344, 0xA204, 0xA348, 0xA33C, 0xA346, 0xA33D, 0xA34A, 0xA220,
                  0xA34C}},
        {kNamedObject, {kTriangleMesh, kLight, kCamera}},
        {kTriangleMesh, {kFaces}},
        {kLight, {kSpotlight}},
        {kKeyframer, {kViewportLayout, kDefaultView, 0xB001, 0xB002, 0xB003, 0xB004, 0xB005, 0xB006, 0xB007}},
    };
    for (const auto& entry : levels)
        if (entry.level == level)
            return std::find(entry.chunks.begin(), entry.chunks.end(), chunk) != entry.chunks.end();
    return false;
}

// The bytes of values the reader takes after a level's header, before its
// chunks (named objects and faces have values of their own length).
std::uint32_t valueBytes(std::uint16_t level)
{
    switch (level)
    {
    case kLight:
        return 12;
    case kSpotlight:
        return 20;
    case kCamera:
        return 32;
    case kGradient:
        return 4;
    case kFog:
    case kDistanceCue:
    case kLayerFog:
        return 16;
    case kViewportLayout:
        return 14;
    default:
        return 0;
    }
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

// The chunks of a level, from `from` to `end`, as the reader visits them.
// A size that leads back to a chunk already seen on the level (a size of 0,
// or one that wraps) keeps the reader walking for ever.
template <typename Visit>
Finding walk(const Reader& file, std::uint16_t level, std::uint32_t from, std::uint32_t end, Visit visit)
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
        if (opens(level, chunk.id) && chunk.end > file.size() && chunk.end >= chunk.start)
            return {"3DS chunk " + hex(chunk.id) + " at byte " + std::to_string(at) + " runs past the end of the file"};
        const Finding found = visit(chunk);
        if (!found.refusal.empty() || found.stop)
            return found;
        at = chunk.end;
    }
    return {};
}

Finding levelFinding(const Reader& file, const Chunk& level);

// The levels the reader opens within a level, and nothing else of it.
Finding openedLevels(const Reader& file, const Chunk& level, std::uint32_t from)
{
    return walk(file, level.id, from, level.end,
                [&](const Chunk& chunk) { return opens(level.id, chunk.id) ? levelFinding(file, chunk) : Finding(); });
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

// A face list: its count and faces, then (when it has faces) its chunks.
Finding facesFinding(const Reader& file, const Chunk& faces, Mesh& mesh)
{
    std::uint16_t count = 0;
    const std::string problem = meshValues(file, faces, 8, count);
    if (!problem.empty())
        return {problem};
    const std::uint64_t first = std::uint64_t(faces.start) + kChunkHeaderBytes + 2;
    mesh.indices.clear();
    for (std::uint64_t face = 0; face < count; ++face)
        for (std::uint64_t corner = 0; corner < 3; ++corner)
            mesh.indices.push_back(file.word(first + face * 8 + corner * 2));
    return count == 0 ? Finding() : openedLevels(file, faces, static_cast<std::uint32_t>(first + 8u * count));
}

Finding meshFinding(const Reader& file, const Chunk& meshChunk)
{
    Mesh mesh;
    const Finding found =
        walk(file, meshChunk.id, meshChunk.start + kChunkHeaderBytes, meshChunk.end, [&](const Chunk& chunk) -> Finding {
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
                return chunk.tooShortToOpen() ? Finding{"", true} : facesFinding(file, chunk, mesh);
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

// Where a name of up to 63 bytes and its zero byte end, or a finding: the
// reader fails the read on a longer name.
Finding nameEnd(const Reader& file, const Chunk& chunk, std::uint64_t at, std::uint64_t& end)
{
    for (std::size_t length = 0;; ++at, ++length)
    {
        if (!file.has(at, 1))
            return {pastTheEnd(chunk, "a name")};
        if (length >= kLongestName)
            return {"", true};
        if (file.byte(at) == 0)
            break;
    }
    end = at + 1;
    return {};
}

// A named object: its name and then its chunks.
Finding namedObjectFinding(const Reader& file, const Chunk& object)
{
    std::uint64_t at = 0;
    const Finding name = nameEnd(file, object, std::uint64_t(object.start) + kChunkHeaderBytes, at);
    if (!name.refusal.empty() || name.stop)
        return name;
    return openedLevels(file, object, static_cast<std::uint32_t>(at));
}

// A gradient's colours go into arrays of three, one for each kind, counted
// on past the third.
Finding gradientFinding(const Reader& file, const Chunk& gradient)
{
    int colours = 0, linearColours = 0;
    return walk(file, gradient.id, gradient.start + kChunkHeaderBytes + valueBytes(gradient.id), gradient.end,
                [&](const Chunk& chunk) -> Finding {
                    if ((chunk.id == kColour && ++colours > 3) || (chunk.id == kLinearColour && ++linearColours > 3))
                        return {"3DS gradient at byte " + std::to_string(gradient.start) +
                                " gives more than 3 colours of a kind"};
                    return {};
                });
}

// The bytes of a key's value in a track of a node of the kind, or -1 for a
// track the reader does not read in such a node.
int trackValueBytes(std::uint16_t node, std::uint16_t track)
{
    const bool mesh = node == 0xB002, camera = node == 0xB003, omnilight = node == 0xB005, spotlight = node == 0xB007;
    switch (track)
    {
    case 0xB020: // position
        return node != 0xB001 ? 12 : -1;
    case 0xB025: // colour
        return node == 0xB001 || omnilight || spotlight ? 12 : -1;
    case 0xB021: // rotation
        return mesh ? 16 : -1;
    case 0xB022: // scale
        return mesh ? 12 : -1;
    case 0xB023: // field of view
        return camera ? 4 : -1;
    case 0xB027: // hot spot
    case 0xB028: // fall-off
        return spotlight ? 4 : -1;
    case 0xB024: // roll
        return camera || spotlight ? 4 : -1;
    case 0xB029: // hidden
        return mesh ? 0 : -1;
    default:
        return -1;
    }
}

// A track: flags, two words of its own, a key count, then each key's frame,
// flags, the spline values its flags ask for and its value. The reader sizes
// the keys by the count and reads them all.
std::string trackProblem(const Reader& file, const Chunk& track, int valueBytesEach)
{
    std::uint64_t at = std::uint64_t(track.start) + kChunkHeaderBytes;
    if (!file.has(at, 14))
        return pastTheEnd(track, "its key count");
    const std::uint32_t keys = file.dword(at + 10);
    at += 14;
    for (std::uint32_t key = 0; key < keys; ++key)
    {
        if (!file.has(at, 6))
            return pastTheEnd(track, "keys");
        int splineValues = 0;
        for (unsigned flags = file.word(at + 4) & 0x1F; flags; flags &= flags - 1)
            ++splineValues;
        at += 6 + 4 * splineValues + valueBytesEach;
    }
    return file.has(at, 0) ? std::string() : pastTheEnd(track, "keys");
}

struct Node
{
    std::uint32_t id = 0;
    std::uint32_t parent = 0xFFFF; // none
};

// A keyframer node: its id, its header (a name, flags and the parent's id)
// and its tracks.
Finding nodeFinding(const Reader& file, const Chunk& nodeChunk, Node& node)
{
    return walk(file, nodeChunk.id, nodeChunk.start + kChunkHeaderBytes, nodeChunk.end, [&](const Chunk& chunk) -> Finding {
        const std::uint64_t at = std::uint64_t(chunk.start) + kChunkHeaderBytes;
        if (chunk.id == kNodeId)
        {
            if (!file.has(at, 2))
                return {pastTheEnd(chunk, "its id")};
            node.id = file.word(at);
        }
        else if (chunk.id == kNodeHeader)
        {
            std::uint64_t end = 0;
            const Finding name = nameEnd(file, chunk, at, end);
            if (!name.refusal.empty() || name.stop)
                return name;
            if (!file.has(end, 6))
                return {pastTheEnd(chunk, "its parent")};
            node.parent = file.word(end + 4);
        }
        else if (trackValueBytes(nodeChunk.id, chunk.id) >= 0)
            return {trackProblem(file, chunk, trackValueBytes(nodeChunk.id, chunk.id))};
        return {};
    });
}

// The keyframer: its nodes, numbered in their order until an id chunk
// numbers one; then the reader hangs each node under the node its parent id
// names, dereferencing the search's result and, to unlink the node, the node
// read before it.
Finding keyframerFinding(const Reader& file, const Chunk& keyframer)
{
    std::vector<Node> nodes;
    const Finding found = walk(file, keyframer.id, keyframer.start + kChunkHeaderBytes, keyframer.end,
                               [&](const Chunk& chunk) -> Finding {
                                   if (chunk.id < kFirstNode || chunk.id > kLastNode)
                                       return opens(keyframer.id, chunk.id) ? levelFinding(file, chunk) : Finding();
                                   if (chunk.tooShortToOpen())
                                       return {"", true};
                                   nodes.push_back(Node{static_cast<std::uint16_t>(nodes.size())});
                                   return nodeFinding(file, chunk, nodes.back());
                               });
    if (!found.refusal.empty() || found.stop)
        return found;
    for (std::size_t n = 0; n < nodes.size(); ++n)
    {
        if (nodes[n].parent == 0xFFFF)
            continue;
        const bool named = std::any_of(nodes.begin(), nodes.end(), [&](const Node& other) { return other.id == nodes[n].parent; });
        if (!named)
            return {"3DS keyframer node " + std::to_string(n) + " names parent " + std::to_string(nodes[n].parent) +
                    ", which is no node"};
        if (n == 0)
            return {"3DS keyframer's first node names a parent"};
    }
    return {};
}

// A level the reader opens, and the levels within it.
Finding levelFinding(const Reader& file, const Chunk& level)
{
    if (level.tooShortToOpen())
        return {"", true};
    switch (level.id)
    {
    case kNamedObject:
        return namedObjectFinding(file, level);
    case kTriangleMesh:
        return meshFinding(file, level);
    case kGradient:
        return gradientFinding(file, level);
    case kKeyframer:
        return keyframerFinding(file, level);
    default:
        return openedLevels(file, level, level.start + kChunkHeaderBytes + valueBytes(level.id));
    }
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
