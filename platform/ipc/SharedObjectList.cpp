#include "platform/ipc/SharedObjectList.h"

#include "platform/ipc/RuntimePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace ipc {

std::vector<std::string> sharedObjectNames(const std::string& prefix)
{
    // POSIX shared-memory objects are the files of this folder on Linux.
    const std::string folder = "/dev/shm/";
    const std::string system = sharedObjectPrefix();
    const std::string start = system + prefix;
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        struct stat info;
        if (name.compare(0, start.size(), start) == 0 && ::lstat((folder + name).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::getuid())
            names.push_back(name.substr(system.size()));
    }
    ::closedir(dir);
    return names;
}

} // namespace ipc
} // namespace quv
