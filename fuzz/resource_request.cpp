// Resource request payloads of a client through the master's request
// record: whatever the payload, only the paths the master listed may come
// out as requests, each for the asking client only.

#include "cluster/QuvClusterResourceRequests.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> listed = {"a.png", "sub\\b.osgt", "c.wav"};
    static const std::set<std::string> allowed(listed.begin(), listed.end());
    QuvClusterResourceRequests requests;
    requests.begin(listed);
    const std::uint64_t bit = std::uint64_t(2) << (size % 63);
    requests.record(bit, reinterpret_cast<const char*>(data), size);
    if (requests.requestingMask() != bit)
        std::abort();
    for (const auto& request : requests.requests())
        if (allowed.count(request.first) == 0 || request.second != bit)
            std::abort();
    return 0;
}
