#pragma once
// The trailer a publisher appends to a copy of the launcher. Counted back
// from the end of the file (numbers little-endian):
//
//   -8   8 bytes  the signature "QUVANE40"
//   -12  4 bytes  flags
//   -16  4 bytes  reserved
//   -20  4 bytes  N, signed: the script path's length in UTF-16 code units
//   -20 - 2N      the script path in UTF-16LE, without a terminating zero

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quv {
namespace launcher {

// Trailer flags the launcher reads; other bits are ignored.
enum PublishTrailerFlags : std::uint32_t
{
    TRAILER_CONSOLE = 0x2,          // the script's output goes to a console
    TRAILER_COMPOSITION_OFF = 0x10, // the run asks for desktop composition off
};

struct PublishTrailer
{
    std::uint32_t flags = 0;
    std::string scriptPath; // UTF-8, as written (possibly relative)
};

// Fills `buffer` with `size` bytes from `offset` of the file; false when it
// cannot (a short read counts as a failure).
using ReadAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t size)>;

// The trailer of a file of `fileSize` bytes, read through `readAt`. Nothing
// when the file is shorter than 20 bytes, the signature differs, N is not
// above 0, the path would begin before the file (20 + 2N above its size), a
// read fails, or the path holds a zero unit or an unpaired surrogate. Reads
// at most the 20 bytes and the path: N is checked against the size first.
std::optional<PublishTrailer> readPublishTrailer(std::uint64_t fileSize, const ReadAt& readAt);

} // namespace launcher
} // namespace quv
