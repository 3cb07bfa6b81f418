#pragma once
// Temporary files for readers that can only read from a path. The file is made
// exclusively (a name nobody else can have taken first), readable and writable
// by the owner only, in $TMPDIR when that is set and not empty, else in the
// system's temporary folder. It is removed when the object dies, whatever
// happened in between.

#include <cstddef>
#include <string>

namespace quv {
namespace platform {

// $TMPDIR when set and not empty, else "/tmp"; without a trailing separator.
std::string temporaryFolder();

// Replaces the file at the path with one holding the bytes: they are written
// to a new file of the same folder (mode 0600), which is then renamed onto the
// path, so a link planted at the path is replaced, never followed, and a
// reader never sees a part. False (the path untouched) when any step failed.
bool replaceFile(const std::string& path, const std::string& bytes);

class TempFile
{
public:
    // Makes a new empty file named prefix + a unique part + suffix in the
    // temporary folder (mode 0600); valid() tells whether that worked.
    TempFile(const std::string& prefix, const std::string& suffix);
    // The same in the given folder ("" is the working folder).
    TempFile(const std::string& folder, const std::string& prefix, const std::string& suffix);
    // Closes and removes the file.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Whether the file was made.
    bool valid() const { return !_path.empty(); }
    // The file's full path; empty when it could not be made.
    const std::string& path() const { return _path; }
    // Writes all the bytes and closes the file; false when any write failed
    // or the file is not open.
    bool writeAndClose(const char* bytes, std::size_t length);
    // Keeps the file on disk when the object dies: the caller removes it.
    void keep() { _keep = true; }

private:
    std::string _path;
    int _fd = -1;
    bool _keep = false;
};

} // namespace platform
} // namespace quv
