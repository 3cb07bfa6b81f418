#include "platform/StdStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quv {
namespace platform {

bool redirectStandardStreams(const char* path)
{
    if (!path)
        return false;
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    bool ok = ::dup2(fd, 1) >= 0 && ::dup2(fd, 2) >= 0;
    ::close(fd);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return ok;
}

} // namespace platform
} // namespace quv
