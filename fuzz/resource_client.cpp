// A peer's resource list and file records through a client machine's cache.
// The input is a list text up to its first zero byte, then records: a kind
// byte (open, data, close, switch the writing role), a one-byte length and
// that many bytes. The cache lies in a sentinel folder beside an "outside"
// folder; after each input nothing may be outside the cache root, and
// nothing may have reached "outside".

#include "cluster/QuvClusterResourceCache.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The sentinel folder, made once and removed when the run ends.
struct Sentinel
{
    std::string path;
    Sentinel()
    {
        path = (fs::temp_directory_path() / "fuzz-resource-XXXXXX").string();
        if (!::mkdtemp(path.data()))
            std::abort();
        fs::create_directories(path + "/outside");
    }
    ~Sentinel()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const std::string& sentinel()
{
    static const Sentinel folder;
    return folder.path;
}

void checkConfined()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sentinel(), error))
    {
        const std::string name = entry.path().filename().string();
        if (name != "cache" && name != "outside")
            std::abort();
    }
    if (!fs::is_empty(sentinel() + "/outside"))
        std::abort();
    for (const auto& entry : fs::directory_iterator(sentinel() + "/cache", error))
        if (entry.path().filename() != "Kelmiran")
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string root = sentinel() + "/cache/Kelmiran/ClusterResource5";
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t listEnd = 0;
    while (listEnd < size && bytes[listEnd] != 0)
        ++listEnd;
    {
        QuvClusterResourceCache writer(root, true, 0);
        QuvClusterResourceCache reader(root, false, 0);
        QuvClusterResourceCache* cache = &writer;
        writer.takeList(bytes, listEnd);
        reader.takeList(bytes, listEnd);
        std::size_t at = listEnd + 1;
        while (at + 2 <= size)
        {
            const unsigned kind = data[at] % 4;
            std::size_t length = data[at + 1];
            at += 2;
            if (length > size - at)
                length = size - at;
            const std::string body(bytes + at, length);
            at += length;
            if (kind == 0)
                cache->openFile(body.c_str(), body.size());
            else if (kind == 1)
                cache->appendData(body.c_str(), body.size());
            else if (kind == 2)
                cache->closeFile(length);
            else
                cache = cache == &writer ? &reader : &writer;
        }
    }
    if (::chdir(sentinel().c_str()) != 0)
        std::abort();
    checkConfined();
    std::error_code ignored;
    fs::remove_all(sentinel() + "/cache", ignored);
    return 0;
}
