#pragma once
// QuvClusterResourceCache: a client machine's copy of its master's script
// folder, under the cache root in a folder named by the master's folder key,
// which becomes the process's working folder. Everything it writes comes
// from a peer, so it stays inside that folder whatever the peer sends: the
// key must be 40 lower-case hexadecimal digits, a file name relative with
// plain parts and asked for by this client, folders are entered without
// following links, and a file is written under a temporary name beside its
// target and renamed over it only when complete, with its listed size.
// Refusals and failures log an error and change nothing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quv {
namespace platform {
class FolderHandle;
class NewFileInFolder;
} // namespace platform
} // namespace quv

class QuvClusterResourceCache
{
public:
    // A cache under that root (QuvPython::ResourceCacheFolder in a client).
    // Only the first client of a machine `writes`: it asks for files and
    // writes them; the others wait for each file at its close record, up to
    // waitMs.
    QuvClusterResourceCache(std::string root, bool writes, unsigned waitMs);
    ~QuvClusterResourceCache();

    // Takes the list text: opens (making it) the key's folder, makes it the
    // working folder, remembers the listed files and returns the request
    // text, which, for a writing client, names each listed file the cache
    // lacks or holds with another size or time (to 10 ms steps). A list that
    // does not parse or a refused key or root gives a request for nothing.
    std::string takeList(const char* text, std::size_t size);
    // The file records: open (relative path, "\" between parts), data, and
    // close with the file time (0: leave the time as written). A client
    // that does not write waits at the close for the file to be complete.
    void openFile(const char* path, std::size_t size);
    void appendData(const char* bytes, std::size_t size);
    void closeFile(std::uint64_t fileTime);

    // The key folder's path; empty before a list was taken.
    const std::string& folder() const { return _folderPath; }
    // The paths asked for in the last request.
    const std::vector<std::string>& requested() const { return _requested; }

    // The parts of a peer's relative path; empty when it is absolute, holds
    // "/" or NUL, or has an empty, "." or ".." part.
    static std::vector<std::string> safeParts(const std::string& path);

private:
    struct Listed
    {
        std::uint64_t size = 0;
        std::uint64_t time = 0;
    };

    bool openFolder(const std::string& key);
    std::unique_ptr<quv::platform::FolderHandle> parentOf(const std::vector<std::string>& parts, bool make) const;
    bool needs(const std::string& path, const Listed& listed) const;
    bool waitForFile(const std::string& path, std::uint64_t fileTime);
    void abandonFile();

    std::string _root;
    bool _writes;
    unsigned _waitMs;
    std::string _folderPath;
    std::unique_ptr<quv::platform::FolderHandle> _folder;
    std::map<std::string, Listed> _listed;
    std::vector<std::string> _requested;
    // The file being received.
    std::unique_ptr<quv::platform::NewFileInFolder> _file;
    std::string _filePath; // also the file awaited by a client that does not write
    std::uint64_t _fileLimit = 0;
    std::uint64_t _fileWritten = 0;
};
