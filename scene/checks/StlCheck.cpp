// STL files. The reader takes a file as text when its 80-byte header holds
// "solid" and its size is not the 84 header bytes and 50 bytes for each facet
// the header counts; it then reads lines through fgets into a 256-byte buffer,
// one solid per pass up to an "endsolid" line. A "facet" line adds a normal
// and a facet, a "vertex" line a vertex, and a fourth vertex of a facet a
// whole triangle copied from the facet's normal, so a fourth vertex before any
// facet line copies from a normal array that is not there. Each solid with
// facets becomes triangles over its vertices and per-vertex copies of its
// normals, which the mesh optimiser reads by index: a solid must have three
// vertices for each facet, no more and no fewer.

#include "scene/checks/FormatChecks.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace LoaderUtils {
namespace checks {

namespace {

const std::uint32_t kStlHeaderBytes = 84;
const std::uint32_t kFacetBytes = 50;
// fgets into the reader's buffer takes at most this many bytes at once.
const std::size_t kChunk = 255;

bool isText(const char* bytes, std::size_t size)
{
    if (size < kStlHeaderBytes || std::string(bytes, 80).find("solid") == std::string::npos)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    const std::uint32_t facets = b[80] | std::uint32_t(b[81]) << 8 | std::uint32_t(b[82]) << 16 | std::uint32_t(b[83]) << 24;
    // The reader's expected length wraps as its unsigned arithmetic does.
    return static_cast<std::uint32_t>(kStlHeaderBytes + facets * kFacetBytes) != size;
}

// The number of "%s" words sscanf finds in the text, up to `most`.
int words(const char* text, int most)
{
    int found = 0;
    while (found < most)
    {
        while (*text && isSpace(*text))
            ++text;
        if (!*text)
            break;
        while (*text && !isSpace(*text))
            ++text;
        ++found;
    }
    return found;
}

// What one solid has made so far; the reader keeps it into the next pass
// while it has no facets.
struct Solid
{
    std::uint64_t vertices = 0;
    std::uint64_t facets = 0;
    bool normals = false;
};

} // namespace

std::string stlRefusal(const char* bytes, std::size_t size)
{
    if (!isText(bytes, size))
        return std::string();
    Solid solid;
    int solids = 0;
    unsigned facetVertices = 0;
    int line = 1;
    std::size_t at = 0;
    const auto endOfPass = [&]() -> std::string {
        ++solids;
        if (solid.facets == 0)
            return std::string();
        if (solid.vertices != 3 * solid.facets)
            return "STL solid " + std::to_string(solids) + " has " + std::to_string(solid.vertices) + " vertices for " +
                   std::to_string(solid.facets) + " facets";
        solid = Solid();
        return std::string();
    };
    while (at < size)
    {
        // One fgets: through the line break or as much as the buffer takes;
        // the reader's string ends at a zero byte.
        std::size_t end = at;
        while (end < size && end - at < kChunk)
            if (bytes[end++] == '\n')
                break;
        std::string buffer(bytes + at, strnlen(bytes + at, end - at));
        const int number = line;
        if (bytes[end - 1] == '\n')
            ++line;
        at = end;
        // Trailing blanks go, never the first character; lines left empty are skipped.
        if (buffer.size() <= 1)
            continue;
        std::size_t last = buffer.size() - 1;
        while (last && isSpace(buffer[last]))
            buffer[last--] = '\0';
        if (last == 0 || buffer[0] == '\0')
            continue;
        const char* bp = buffer.c_str();
        while (isSpace(*bp))
            ++bp;
        if (std::strncmp(bp, "vertex", 6) == 0)
        {
            if (words(bp + 6, 3) != 3)
                continue;
            if (facetVertices < 3)
            {
                ++facetVertices;
                ++solid.vertices;
                continue;
            }
            if (!solid.normals)
                return "STL vertex on line " + std::to_string(number) + " is a fourth one before any facet normal";
            solid.vertices += 3;
            ++solid.facets;
        }
        else if (std::strncmp(bp, "facet", 5) == 0)
        {
            if (words(bp + 5, 4) != 4)
                continue;
            solid.normals = true;
            ++solid.facets;
            facetVertices = 0;
        }
        else if (std::strncmp(bp, "endsolid", 8) == 0)
        {
            const std::string reason = endOfPass();
            if (!reason.empty())
                return reason;
            facetVertices = 0;
        }
    }
    return endOfPass();
}

} // namespace checks
} // namespace LoaderUtils
