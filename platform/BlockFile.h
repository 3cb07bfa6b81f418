#pragma once
// A file written in large blocks for recordings: created anew, written past the
// page cache where the file system allows it, and patched afterwards through
// ordinary writes at given offsets.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quv {
namespace platform {

class BlockFile
{
public:
    // Alignment that memory and offsets of unbuffered writes must have.
    static constexpr std::size_t kAlignment = 4096;

    BlockFile() = default;
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;
    ~BlockFile();

    // Creates or empties the file for writing. Unbuffered when the file system
    // accepts it (then writes must be aligned in memory, size and offset), else
    // buffered. False (lastError says why) when the file cannot be created.
    bool create(const std::string& path);
    // Opens an existing file for ordinary writes; false when it cannot be opened.
    bool openExisting(const std::string& path);
    bool isOpen() const { return _descriptor >= 0; }
    // Whether writes bypass the page cache.
    bool isUnbuffered() const { return _unbuffered; }

    // Writes every byte at the current position, which advances; false on the
    // first failure or short write.
    bool write(const void* bytes, std::size_t count);
    // Writes every byte at the offset; the current position stays; false on failure.
    bool writeAt(std::int64_t offset, const void* bytes, std::size_t count);
    // Sets the file's length (growing leaves a hole); false when refused.
    bool setLength(std::int64_t length);
    // The file's length; -1 when it cannot be read.
    std::int64_t length() const;
    // The current write position.
    std::int64_t position() const { return _position; }
    // Closes the file; false when the system reports a failure on closing.
    bool close();

    // The system's text for the last failure.
    const std::string& lastError() const { return _lastError; }

private:
    bool fail();

    int _descriptor = -1;
    bool _unbuffered = false;
    std::int64_t _position = 0;
    std::string _lastError;
};

} // namespace platform
} // namespace quv
