#include "platform/fs/FolderHandle.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace platform {

namespace {

const int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

FileStamp stampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

// A name nobody can have chosen beforehand; hidden, so listings skip it.
std::string temporaryNameFor(const std::string& target)
{
    static std::random_device seed;
    static std::mt19937_64 random(seed());
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return "." + target.substr(0, 200) + ".part-" + suffix;
}

} // namespace

FolderHandle::~FolderHandle()
{
    if (_fd >= 0)
        ::close(_fd);
}

std::unique_ptr<FolderHandle> FolderHandle::open(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<FolderHandle>(new FolderHandle(fd));
}

std::unique_ptr<FolderHandle> FolderHandle::openMade(const std::string& path, unsigned mode)
{
    if (path.empty() || path[0] != '/')
        return nullptr;
    std::unique_ptr<FolderHandle> folder = open("/");
    std::size_t start = 1;
    while (folder && start < path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".")
            continue;
        // Folders the user already has may be links (a cache folder on
        // another disk); only the ones made here are ours to shape.
        int fd = ::openat(folder->_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
        {
            if (::mkdirat(folder->_fd, name.c_str(), mode) != 0 && errno != EEXIST)
                return nullptr;
            fd = ::openat(folder->_fd, name.c_str(), FOLDER_FLAGS);
        }
        if (fd < 0)
            return nullptr;
        folder.reset(new FolderHandle(fd));
    }
    return folder;
}

std::vector<FolderEntry> FolderHandle::entries() const
{
    std::vector<FolderEntry> result;
    int fd = ::openat(_fd, ".", FOLDER_FLAGS);
    if (fd < 0)
        return result;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return result;
    }
    while (dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry item;
        item.name = name;
        struct stat info;
        if (::fstatat(_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        {
            if (S_ISREG(info.st_mode))
            {
                item.kind = EntryKind::File;
                item.stamp = stampOf(info);
            }
            else if (S_ISDIR(info.st_mode))
                item.kind = EntryKind::Folder;
        }
        result.push_back(std::move(item));
    }
    ::closedir(dir);
    return result;
}

std::unique_ptr<FolderHandle> FolderHandle::child(const std::string& name) const
{
    int fd = ::openat(_fd, name.c_str(), FOLDER_FLAGS);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<FolderHandle>(new FolderHandle(fd));
}

std::unique_ptr<FolderHandle> FolderHandle::childMade(const std::string& name, unsigned mode) const
{
    if (::mkdirat(_fd, name.c_str(), mode) != 0 && errno != EEXIST)
        return nullptr;
    return child(name);
}

bool FolderHandle::fileStamp(const std::string& name, FileStamp& stamp) const
{
    struct stat info;
    if (::fstatat(_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = stampOf(info);
    return true;
}

bool FolderHandle::isPrivate() const
{
    struct stat info;
    return ::fstat(_fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool FolderHandle::makeWorkingFolder() const { return ::fchdir(_fd) == 0; }

bool FolderHandle::removeFile(const std::string& name) const { return ::unlinkat(_fd, name.c_str(), 0) == 0; }

std::unique_ptr<NewFileInFolder> NewFileInFolder::create(const FolderHandle& folder, const std::string& targetName)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::string name = temporaryNameFor(targetName);
        int fd = ::openat(folder._fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            int folderFd = ::fcntl(folder._fd, F_DUPFD_CLOEXEC, 0);
            if (folderFd < 0)
            {
                ::close(fd);
                ::unlinkat(folder._fd, name.c_str(), 0);
                return nullptr;
            }
            return std::unique_ptr<NewFileInFolder>(new NewFileInFolder(folderFd, fd, name, targetName));
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

NewFileInFolder::NewFileInFolder(int folderFd, int fd, std::string temporaryName, std::string targetName)
    : _folderFd(folderFd), _fd(fd), _temporaryName(std::move(temporaryName)), _targetName(std::move(targetName))
{
}

NewFileInFolder::~NewFileInFolder()
{
    discard();
    ::close(_folderFd);
}

void NewFileInFolder::discard()
{
    if (_fd < 0)
        return;
    ::close(_fd);
    _fd = -1;
    ::unlinkat(_folderFd, _temporaryName.c_str(), 0);
}

bool NewFileInFolder::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (_fd >= 0 && size > 0)
    {
        ssize_t written = ::write(_fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return _fd >= 0;
}

bool NewFileInFolder::commit(bool setTime, std::int64_t seconds, std::int64_t nanoseconds)
{
    if (_fd < 0)
        return false;
    bool ok = true;
    if (setTime)
    {
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(seconds);
        times[1].tv_nsec = static_cast<long>(nanoseconds);
        ok = ::futimens(_fd, times) == 0;
    }
    ok = ::close(_fd) == 0 && ok;
    _fd = -1;
    if (ok && ::renameat(_folderFd, _temporaryName.c_str(), _folderFd, _targetName.c_str()) == 0)
        return true;
    ::unlinkat(_folderFd, _temporaryName.c_str(), 0);
    return false;
}

bool fileStampAt(const std::string& path, FileStamp& stamp)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = stampOf(info);
    return true;
}

unsigned currentUserId() { return static_cast<unsigned>(::getuid()); }

} // namespace platform
} // namespace quv
