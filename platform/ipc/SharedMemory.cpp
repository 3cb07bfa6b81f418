#include "platform/ipc/SharedMemory.h"

#include "platform/ipc/RuntimePath.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace ipc {

namespace {

enum class OpenOutcome
{
    Opened,
    Missing,
    Failed
};

// Opens an existing object after the owner, mode and size checks.
OpenOutcome openExisting(const std::string& name, std::size_t size, SizeCheck check, int& fd)
{
    fd = ::shm_open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == ENOENT ? OpenOutcome::Missing : OpenOutcome::Failed;
    struct stat info;
    const bool sound = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                       (info.st_mode & 077) == 0 &&
                       (check == SizeCheck::Exactly ? static_cast<std::size_t>(info.st_size) == size
                                                    : static_cast<std::size_t>(info.st_size) >= size);
    if (!sound)
    {
        ::close(fd);
        fd = -1;
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
}

// Makes a new object; EEXIST leaves errno for the caller to retry an open.
bool createExclusive(const std::string& name, std::size_t size, int& fd)
{
    fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
    {
        ::close(fd);
        ::shm_unlink(name.c_str());
        fd = -1;
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

std::string SharedMemory::systemName(const std::string& name)
{
    const std::string system = "/" + sharedObjectPrefix() + safeName(name);
    return system.size() > NAME_MAX ? std::string() : system;
}

bool SharedMemory::unlink(const std::string& name)
{
    const std::string system = systemName(name);
    return !system.empty() && ::shm_unlink(system.c_str()) == 0;
}

bool SharedMemory::ownedByOtherUser(const std::string& name)
{
    const std::string system = systemName(name);
    if (system.empty())
        return false;
    const int fd = ::shm_open(system.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == EACCES || errno == EPERM;
    struct stat info;
    const bool other = ::fstat(fd, &info) != 0 || info.st_uid != ::geteuid();
    ::close(fd);
    return other;
}

std::unique_ptr<SharedMemory> SharedMemory::open(const std::string& name, std::size_t size,
                                                 const SharedMemoryOptions& options)
{
    const std::string system = systemName(name);
    if (system.empty() || size == 0)
        return nullptr;
    if (options.existing == ExistingObject::Replace)
        ::shm_unlink(system.c_str());

    int fd = -1;
    bool created = false;
    // Another process may make or remove the object between our open and
    // create, so the pair is tried a few times.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt)
    {
        if (options.existing != ExistingObject::Refuse)
        {
            const OpenOutcome outcome = openExisting(system, size, options.sizeCheck, fd);
            if (outcome == OpenOutcome::Opened)
                break;
            if (outcome == OpenOutcome::Failed)
                return nullptr;
        }
        if (!options.createWhenMissing)
            return nullptr;
        if (createExclusive(system, size, fd))
        {
            created = true;
            break;
        }
        if (errno != EEXIST || options.existing == ExistingObject::Refuse)
            return nullptr;
    }
    if (fd < 0)
        return nullptr;

    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
    {
        if (created)
            ::shm_unlink(system.c_str());
        return nullptr;
    }
    const bool unlinkOnClose = options.unlinkOnClose == UnlinkOnClose::Always ||
                               (options.unlinkOnClose == UnlinkOnClose::IfCreated && created);
    return std::unique_ptr<SharedMemory>(new SharedMemory(system, data, size, created, unlinkOnClose));
}

SharedMemory::SharedMemory(std::string name, void* data, std::size_t size, bool created, bool unlinkOnClose)
    : _name(std::move(name)), _data(data), _size(size), _created(created), _unlinkOnClose(unlinkOnClose)
{
}

SharedMemory::~SharedMemory()
{
    ::munmap(_data, _size);
    if (_unlinkOnClose)
        ::shm_unlink(_name.c_str());
}

} // namespace ipc
} // namespace quv
