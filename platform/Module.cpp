#include "platform/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace quv {
namespace platform {

const char* executableFile() { return "/proc/self/exe"; }

std::string executablePath()
{
    // readlink does not say whether the name was cut, so grow until it fits
    // with room to spare.
    std::vector<char> buffer(256);
    for (;;)
    {
        ssize_t length = readlink(executableFile(), buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> loadedModulePaths()
{
    std::vector<std::string> paths;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The executable comes with an empty name, the vdso with one that is no file.
            char resolved[PATH_MAX];
            if (info->dlpi_name && info->dlpi_name[0] && ::realpath(info->dlpi_name, resolved))
                static_cast<std::vector<std::string>*>(data)->push_back(resolved);
            return 0;
        },
        &paths);
    // A program started through the loader itself lists its file by name too.
    char executable[PATH_MAX];
    if (::realpath("/proc/self/exe", executable))
        for (auto it = paths.begin(); it != paths.end();)
            it = *it == executable ? paths.erase(it) : it + 1;
    return paths;
}

std::string modulePathOf(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    // The loader keeps no file name for the executable itself (an empty name, or
    // the program name as typed in dli_fname), so ask the kernel instead.
    if (!map || !map->l_name || map->l_name[0] == '\0')
        return executablePath();
    return map->l_name;
}

void* globalSymbol(const char* name)
{
    return name ? ::dlsym(RTLD_DEFAULT, name) : nullptr;
}

} // namespace platform
} // namespace quv
