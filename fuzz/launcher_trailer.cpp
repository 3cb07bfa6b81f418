// The launcher's trailer reader on arbitrary bytes taken as the whole file:
// every read must lie inside the file, and an accepted trailer must name a
// path without a zero byte.

#include "launcher/PublishTrailer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto readAt = [data, size](std::uint64_t offset, void* buffer, std::size_t count) {
        if (offset > size || count > size - offset)
            std::abort();
        std::memcpy(buffer, data + offset, count);
        return true;
    };
    const auto trailer = quv::launcher::readPublishTrailer(size, readAt);
    if (trailer && (trailer->scriptPath.empty() || trailer->scriptPath.find('\0') != std::string::npos))
        std::abort();
    return 0;
}
