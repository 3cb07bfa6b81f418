#include "platform/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quv {
namespace platform {

namespace {

bool closeDescriptor(int& fd)
{
    if (fd < 0)
        return true;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    return closed;
}

} // namespace

std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool replaceFile(const std::string& path, const std::string& bytes)
{
    const std::string::size_type slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    TempFile file(slash == 0 ? "/" : folder, "." + name + ".", "");
    if (!file.valid() || !file.writeAndClose(bytes.data(), bytes.size()))
        return false;
    if (::rename(file.path().c_str(), path.c_str()) != 0)
        return false;
    file.keep();
    return true;
}

TempFile::TempFile(const std::string& prefix, const std::string& suffix)
    : TempFile(temporaryFolder(), prefix, suffix)
{
}

TempFile::TempFile(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    std::string pattern = (folder.empty() ? std::string(".") : folder == "/" ? std::string() : folder) + "/" +
                          prefix + "XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps opens with O_CREAT | O_EXCL and mode 0600 whatever the umask.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        return;
    _fd = fd;
    _path = name.data();
}

TempFile::~TempFile()
{
    closeDescriptor(_fd);
    if (!_path.empty() && !_keep)
        ::unlink(_path.c_str());
}

bool TempFile::writeAndClose(const char* bytes, std::size_t length)
{
    if (_fd < 0)
        return false;
    bool written = true;
    while (length > 0 && written)
    {
        const ssize_t n = ::write(_fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
        {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        }
    }
    return closeDescriptor(_fd) && written;
}

} // namespace platform
} // namespace quv
