#include "platform/BlockFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace platform {

BlockFile::~BlockFile() { close(); }

bool BlockFile::fail()
{
    _lastError = std::strerror(errno);
    return false;
}

bool BlockFile::create(const std::string& path)
{
    close();
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    // tmpfs and some others refuse O_DIRECT at open; the recording then goes
    // through the page cache.
    _descriptor = ::open(path.c_str(), flags | O_DIRECT, 0644);
    _unbuffered = _descriptor >= 0;
    if (_descriptor < 0)
        _descriptor = ::open(path.c_str(), flags, 0644);
    _position = 0;
    return _descriptor >= 0 || fail();
}

bool BlockFile::openExisting(const std::string& path)
{
    close();
    _descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    _unbuffered = false;
    _position = 0;
    return _descriptor >= 0 || fail();
}

bool BlockFile::write(const void* bytes, std::size_t count)
{
    if (!writeAt(_position, bytes, count))
        return false;
    _position += static_cast<std::int64_t>(count);
    return true;
}

bool BlockFile::writeAt(std::int64_t offset, const void* bytes, std::size_t count)
{
    if (_descriptor < 0)
    {
        _lastError = std::strerror(EBADF);
        return false;
    }
    const char* next = static_cast<const char*>(bytes);
    while (count > 0)
    {
        const ssize_t written = ::pwrite(_descriptor, next, count, static_cast<off_t>(offset));
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return fail();
        }
        if (written == 0)
        {
            _lastError = std::strerror(ENOSPC);
            return false;
        }
        next += written;
        offset += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool BlockFile::setLength(std::int64_t length)
{
    if (_descriptor < 0)
        return false;
    return ::ftruncate(_descriptor, static_cast<off_t>(length)) == 0 || fail();
}

std::int64_t BlockFile::length() const
{
    struct stat facts;
    if (_descriptor < 0 || ::fstat(_descriptor, &facts) != 0)
        return -1;
    return static_cast<std::int64_t>(facts.st_size);
}

bool BlockFile::close()
{
    if (_descriptor < 0)
        return true;
    const bool closed = ::close(_descriptor) == 0 || fail();
    _descriptor = -1;
    _unbuffered = false;
    return closed;
}

} // namespace platform
} // namespace quv
