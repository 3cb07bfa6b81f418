#pragma once
// QuvClusterResourceRequests: the master's side of a resource transfer. It
// keeps the paths it listed, records which client asked for which of them
// (a request for anything it did not list is ignored with a warning), and
// sends a requested file in records of up to 64 KiB to the clients that
// asked for it.

#include "bridge/CommandRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QuvClusterResourceRequests
{
public:
    // Forwards one command record to the clients of the mask, flushed at once.
    using Sender = std::function<void(const QuvCommandRecord& record, std::uint64_t mask)>;

    static constexpr std::size_t CHUNK = 65536;
    static constexpr int COMMAND = 92;
    static constexpr int LIST = 2;
    static constexpr int FILE = 3;
    enum FileStep
    {
        FILE_OPEN = 1,
        FILE_DATA = 2,
        FILE_CLOSE = 3,
    };

    // Starts a round with these listed paths; clears every request.
    void begin(const std::vector<std::string>& listedPaths);
    // Records the request text of the client with that bit.
    void record(std::uint64_t clientBit, const char* payload, std::size_t payloadSize);
    // The clients that answered this round.
    std::uint64_t requestingMask() const { return _requesting; }
    // Each requested path with the clients that asked for it, in text order.
    const std::map<std::string, std::uint64_t>& requests() const { return _requests; }
    // Forgets the round.
    void clear();

    // Sends the file at the full path as the relative path to the mask:
    // open, data records, close with its time (0 when it cannot be read).
    // A file that cannot be opened sends nothing.
    static void sendFile(const std::string& fullPath, const std::string& relativePath, std::uint64_t mask,
                         const Sender& send);

private:
    std::set<std::string> _listed;
    std::map<std::string, std::uint64_t> _requests;
    std::uint64_t _requesting = 0;
};
