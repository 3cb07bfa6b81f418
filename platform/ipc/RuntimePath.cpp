#include "platform/ipc/RuntimePath.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace ipc {

namespace {

bool isSafeByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Makes the folder (0700) or accepts an existing one that is a real folder
// of this user; others lose any access they had to it.
bool ensurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat: a symbolic link planted in /tmp must not redirect the objects.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string baseFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
    {
        std::string folder = runtime;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder + "/quvane";
    }
    return "/tmp/quvane-" + std::to_string(::geteuid());
}

} // namespace

std::string safeName(const std::string& name)
{
    std::string safe = name.empty() ? "_" : name;
    for (char& c : safe)
        if (!isSafeByte(c))
            c = '_';
    if (safe[0] == '.')
        safe[0] = '_';
    return safe;
}

std::string sharedObjectPrefix()
{
    const char* prefix = std::getenv("QUV_SHM_PREFIX");
    return prefix && prefix[0] ? safeName(prefix) : std::string();
}

std::string privateRuntimeFolder()
{
    const std::string base = baseFolder();
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    struct stat info;
    if (::lstat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0)
        return std::string();
    return base;
}

std::string runtimePath(const std::string& kind, const std::string& name)
{
    const std::string base = baseFolder();
    const std::string folder = base + "/" + safeName(kind);
    if (!ensurePrivateFolder(base) || !ensurePrivateFolder(folder))
        return std::string();
    return folder + "/" + safeName(name);
}

} // namespace ipc
} // namespace quv
