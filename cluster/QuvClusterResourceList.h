#pragma once
// QuvClusterResourceList: the master's listing of its script folder for the
// clients. Paths are relative to the folder, with "\" between their parts
// (as they travel); times are file times (100 ns units since 1601).
// Scripts, native libraries, hidden entries (names beginning with "."),
// links and special files are never listed, nor names holding "\" or not
// valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quv {
namespace platform {
class FolderHandle;
}
} // namespace quv

struct QuvClusterResourceEntry
{
    std::string path; // UTF-8, "\" between parts, no leading separator
    std::uint64_t size = 0;
    std::uint64_t time = 0; // file time
};

class QuvClusterResourceList
{
public:
    static constexpr std::size_t FILE_LIMIT = 5000;

    // A list with the exclusion patterns of the configuration's text (";"
    // and blanks between patterns, "/" read as "\").
    explicit QuvClusterResourceList(const std::string& patternText);

    // Lists the folder and its subfolders, up to FILE_LIMIT files (then the
    // two error lines); nothing when it cannot be opened.
    void scanFolder(const std::string& folder);
    // What was listed, in listing order.
    const std::vector<QuvClusterResourceEntry>& entries() const { return _entries; }
    // The list text for the clients: {"files": [[path, size, time], ...], "folder": key}.
    std::string listText(const std::string& folderKey) const;

    // Whether a file (path relative to the root, beginning with "\") is left out.
    bool excludesFile(const std::string& relativePath) const;
    // Whether a folder (path with a leading and a trailing "\") is not entered.
    bool excludesFolder(const std::string& relativePath) const;
    // Whether the text matches the pattern as a whole ("*" any run, "?" any one byte).
    static bool matches(const std::string& pattern, const std::string& text);

    // Seconds and nanoseconds since 1970 as a file time, and back.
    static std::uint64_t fileTime(std::int64_t seconds, std::int64_t nanoseconds);
    static void unixTime(std::uint64_t fileTime, std::int64_t& seconds, std::int64_t& nanoseconds);

private:
    void scan(const quv::platform::FolderHandle& folder, const std::string& relative);
    bool add(QuvClusterResourceEntry entry);

    std::vector<std::string> _patterns; // lower-cased
    std::vector<QuvClusterResourceEntry> _entries;
    bool _stopped = false;
};
