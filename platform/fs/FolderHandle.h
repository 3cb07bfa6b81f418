#pragma once
// Folders held open by descriptor, for code that writes into a folder tree a
// peer names and must stay inside it: every step below a held folder is made
// relative to its descriptor (openat, mkdirat, fstatat, renameat) and never
// follows a symbolic link, so a link planted in the tree cannot lead out of
// it. Listing sees links, sockets, FIFOs and devices as `Other`, never what
// they point to.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quv {
namespace platform {

// A file's size and last modification time.
struct FileStamp
{
    std::uint64_t size = 0;
    std::int64_t seconds = 0;  // since 1970
    std::int64_t nanoseconds = 0;
};

enum class EntryKind
{
    File,
    Folder,
    Other, // links, sockets, FIFOs, devices
};

struct FolderEntry
{
    std::string name;
    EntryKind kind = EntryKind::Other;
    FileStamp stamp; // files only
};

class FolderHandle
{
public:
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder at the path (links on the way followed, as the user set
    // them up); null when it is not a folder or cannot be opened.
    static std::unique_ptr<FolderHandle> open(const std::string& path);
    // The folder at the absolute path, making every missing folder of it
    // with the mode; null on failure.
    static std::unique_ptr<FolderHandle> openMade(const std::string& path, unsigned mode);

    // The entries but "." and ".."; empty when the folder cannot be read.
    std::vector<FolderEntry> entries() const;
    // The subfolder of that name, not following a link; null when it is
    // missing, a link or not a folder.
    std::unique_ptr<FolderHandle> child(const std::string& name) const;
    // As child, making the subfolder with the mode when it is missing.
    std::unique_ptr<FolderHandle> childMade(const std::string& name, unsigned mode) const;
    // The size and time of the regular file of that name (a link is not
    // followed); false when there is none.
    bool fileStamp(const std::string& name, FileStamp& stamp) const;
    // Whether the folder belongs to this process's user and is writable by
    // nobody else.
    bool isPrivate() const;
    // Makes the folder the process's working folder; false on failure.
    bool makeWorkingFolder() const;
    // Removes the file of that name; false when it cannot.
    bool removeFile(const std::string& name) const;

    int descriptor() const { return _fd; }

private:
    friend class NewFileInFolder;
    explicit FolderHandle(int fd) : _fd(fd) {}

    int _fd;
};

// A file written beside its target under a fresh name of its own (made
// exclusively, mode 0600) and renamed over the target only when complete,
// so a reader never finds a half-written target. Destroyed uncommitted, the
// temporary file is removed.
class NewFileInFolder
{
public:
    // The temporary file for the target name in the folder; null when it
    // cannot be made.
    static std::unique_ptr<NewFileInFolder> create(const FolderHandle& folder, const std::string& targetName);
    ~NewFileInFolder();
    NewFileInFolder(const NewFileInFolder&) = delete;
    NewFileInFolder& operator=(const NewFileInFolder&) = delete;

    // Appends the bytes; false when they could not all be written.
    bool write(const void* data, std::size_t size);
    // Sets the modification time (the access time stays) when `setTime`,
    // then renames the file over the target; false on failure (the
    // temporary file is then removed).
    bool commit(bool setTime, std::int64_t seconds, std::int64_t nanoseconds);
    // The temporary file's name in the folder.
    const std::string& temporaryName() const { return _temporaryName; }

private:
    NewFileInFolder(int folderFd, int fd, std::string temporaryName, std::string targetName);
    void discard();

    int _folderFd; // duplicated: the file outlives the caller's handle
    int _fd;
    std::string _temporaryName;
    std::string _targetName;
};

// The size and time of the regular file at the path, the last component not
// followed when it is a link; false when there is none.
bool fileStampAt(const std::string& path, FileStamp& stamp);

// The real user id of the process.
unsigned currentUserId();

} // namespace platform
} // namespace quv
