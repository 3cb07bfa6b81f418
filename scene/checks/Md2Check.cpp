// Quake II models (.md2). The reader takes the file into memory and follows
// the offsets and counts of its header without comparing them with the
// file's size: the skin name, the texture coordinates, the triangles and
// every frame with its vertices must lie inside the file, the frames one
// after the other (overlapping frames would let a few bytes stand for any
// number of them, each a geometry of its own). A vertex's normal index picks
// one of the reader's 162 normals, and a triangle's vertex indices become
// the geometry's, which nothing checks.

#include "scene/checks/FormatChecks.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace LoaderUtils {
namespace checks {

namespace {

const std::int64_t kMd2HeaderBytes = 68;
const std::int64_t kFrameHeaderBytes = 40; // scale, translation and a 16-byte name
const std::int64_t kVertexBytes = 4;
const std::int64_t kTexCoordBytes = 4;
const std::int64_t kTriangleBytes = 12;
const int kNormals = 162;

std::int32_t int32At(const unsigned char* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

struct Md2Header
{
    std::int32_t magic, version, skinWidth, skinHeight, frameSize, skins, vertices, texCoords, triangles, glCommands,
        frames, skinsAt, texCoordsAt, trianglesAt, framesAt, glCommandsAt, end;
};

// Whether count records of `bytes` each from `offset` lie inside the file.
bool inside(std::int64_t offset, std::int64_t count, std::int64_t bytes, std::int64_t size)
{
    return count <= 0 || (offset >= 0 && offset <= size && count <= (size - offset) / bytes);
}

} // namespace

std::string md2Refusal(const char* bytes, std::size_t size)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    const std::int64_t length = static_cast<std::int64_t>(size);
    // The reader compares the magic and the version with these bytes and
    // gives up on any other, but reads them, and the header after them,
    // whether or not the file holds them.
    static const unsigned char kStart[8] = {'I', 'D', 'P', '2', 8, 0, 0, 0};
    for (std::int64_t i = 0; i < length && i < 8; ++i)
        if (data[i] != kStart[i])
            return std::string(); // not an MD2 model: the reader gives up by itself
    if (length < kMd2HeaderBytes)
        return "MD2 header is cut short";
    std::int32_t fields[17];
    for (int i = 0; i < 17; ++i)
        fields[i] = int32At(data + 4 * i);
    Md2Header h;
    std::memcpy(&h, fields, sizeof h);
    if (h.skins > 0 && !(h.skinsAt >= 0 && h.skinsAt <= length))
        return "MD2 skin name lies outside the file";
    if (!inside(h.texCoordsAt, h.texCoords, kTexCoordBytes, length))
        return "MD2 texture coordinates lie outside the file";
    if (!inside(h.trianglesAt, h.triangles, kTriangleBytes, length))
        return "MD2 triangles lie outside the file";
    // Frames that overlap let a few bytes stand for any number of frames,
    // each of which the reader turns into a geometry of its own.
    const std::int64_t frameBytes = kFrameHeaderBytes + (h.vertices > 0 ? h.vertices : 0) * kVertexBytes;
    if (h.frames > 1 && h.frameSize < frameBytes)
        return "MD2 frame size " + std::to_string(h.frameSize) + " is smaller than a frame of " +
               std::to_string(frameBytes) + " bytes";
    for (std::int64_t frame = 0; frame < h.frames; ++frame)
    {
        const std::int64_t at = h.framesAt + static_cast<std::int64_t>(h.frameSize) * frame;
        const std::int64_t vertices = h.vertices > 0 ? h.vertices : 0;
        if (at < 0 || at > length || kFrameHeaderBytes + vertices * kVertexBytes > length - at)
            return "MD2 frame " + std::to_string(frame) + " lies outside the file";
        for (std::int64_t v = 0; v < vertices; ++v)
            if (data[at + kFrameHeaderBytes + v * kVertexBytes + 3] >= kNormals)
                return "MD2 frame " + std::to_string(frame) + " names normal " +
                       std::to_string(data[at + kFrameHeaderBytes + v * kVertexBytes + 3]) + " of " +
                       std::to_string(kNormals);
    }
    for (std::int64_t t = 0; t < h.triangles; ++t)
        for (int corner = 0; corner < 3; ++corner)
        {
            const unsigned char* p = data + h.trianglesAt + t * kTriangleBytes + 2 * corner;
            const int index = static_cast<std::int16_t>(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
            if (index < 0 || index >= h.vertices)
                return "MD2 triangle " + std::to_string(t) + " names vertex " + std::to_string(index) + " of " +
                       std::to_string(h.vertices > 0 ? h.vertices : 0);
        }
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
