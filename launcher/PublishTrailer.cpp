#include "launcher/PublishTrailer.h"

#include "platform/Encoding.h"

#include <cstring>
#include <vector>

namespace quv {
namespace launcher {

namespace {

constexpr std::uint64_t kFooterSize = 20;
constexpr char kSignature[8] = {'Q', 'U', 'V', 'A', 'N', 'E', '4', '0'};

std::uint32_t littleEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// The path's units; nothing when one of them is zero or a surrogate is unpaired.
std::optional<std::u16string> decodePath(const std::vector<unsigned char>& bytes)
{
    std::u16string path;
    path.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            return std::nullopt;
        path += unit;
    }
    if (!isWellFormedUtf16(path))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<PublishTrailer> readPublishTrailer(std::uint64_t fileSize, const ReadAt& readAt)
{
    if (fileSize < kFooterSize)
        return std::nullopt;
    unsigned char footer[kFooterSize];
    if (!readAt(fileSize - kFooterSize, footer, sizeof footer))
        return std::nullopt;
    if (std::memcmp(footer + 12, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    const std::int32_t units = static_cast<std::int32_t>(littleEndian32(footer));
    if (units <= 0)
        return std::nullopt;
    // Checked before anything is allocated: a bad N must not size a buffer beyond the file.
    const std::uint64_t pathBytes = 2 * static_cast<std::uint64_t>(units);
    if (pathBytes > fileSize - kFooterSize)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(pathBytes));
    if (!readAt(fileSize - kFooterSize - pathBytes, bytes.data(), bytes.size()))
        return std::nullopt;
    std::optional<std::u16string> path = decodePath(bytes);
    if (!path)
        return std::nullopt;
    PublishTrailer trailer;
    trailer.flags = littleEndian32(footer + 8);
    trailer.scriptPath = toUtf8(*path);
    return trailer;
}

} // namespace launcher
} // namespace quv
