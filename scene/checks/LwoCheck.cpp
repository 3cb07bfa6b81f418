// LightWave objects (.lwo). Whatever the first reader of the plug-in does not
// take, its second reader walks as IFF chunks, by the tag and the big-endian
// length before each, without comparing the lengths with the file: at the top
// of the file and inside a FORM. So every chunk's header and data must lie
// inside what holds it, and a point list (PNTS) must hold whole points of
// three floats, which the reader reads until the list's end.

#include "scene/checks/FormatChecks.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace LoaderUtils {
namespace checks {

namespace {

const std::size_t kChunkHeader = 8;
const std::size_t kPointBytes = 12;

std::size_t lengthAt(const unsigned char* p)
{
    return std::size_t(p[0]) << 24 | std::size_t(p[1]) << 16 | std::size_t(p[2]) << 8 | std::size_t(p[3]);
}

// The chunks from `at` to `end`; `inForm` for those inside a FORM.
std::string chunksRefusal(const unsigned char* bytes, std::size_t at, std::size_t end, bool inForm)
{
    while (at < end)
    {
        if (end - at < kChunkHeader)
            return "LWO chunk header at byte " + std::to_string(at) + " is cut short";
        const std::string tag(reinterpret_cast<const char*>(bytes + at), 4);
        const std::size_t length = lengthAt(bytes + at + 4);
        const std::size_t data = at + kChunkHeader;
        if (length > end - data)
            return "LWO chunk '" + tag + "' at byte " + std::to_string(at) + " runs past its end";
        if (!inForm && tag == "FORM" && length >= 4)
        {
            const std::string reason = chunksRefusal(bytes, data + 4, data + length, true);
            if (!reason.empty())
                return reason;
        }
        if (inForm && tag == "PNTS" && length % kPointBytes != 0)
            return "LWO point list at byte " + std::to_string(at) + " holds a part of a point";
        at = data + length + (length & 1);
    }
    return std::string();
}

} // namespace

std::string lwoRefusal(const char* bytes, std::size_t size)
{
    return chunksRefusal(reinterpret_cast<const unsigned char*>(bytes), 0, size, false);
}

} // namespace checks
} // namespace LoaderUtils
