#include "tests/support/FakeClusterMaster.h"

#include "platform/net/NetNames.h"

#include <random>
#include <vector>

namespace quvtest {

using namespace quv::net;

std::uint32_t loopbackAddress(const char* dotted)
{
    std::uint32_t address = 0;
    parseDottedAddress(dotted, address);
    return address;
}

unsigned short freePortBlock(unsigned count)
{
    // Below the system's own range of free ports, and below 32768: the
    // cluster's configuration holds ports as signed 16-bit numbers.
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<unsigned> base(20000, 32000 - count);
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        const unsigned first = base(pick);
        std::vector<SocketHandle> held;
        bool free = true;
        for (unsigned i = 0; i < count && free; ++i)
            for (SocketKind kind : {SocketKind::Stream, SocketKind::Datagram})
            {
                SocketHandle socket = openSocket(kind);
                held.push_back(socket);
                free = free && bindSocket(socket, Endpoint{0, static_cast<unsigned short>(first + i)});
            }
        for (SocketHandle& socket : held)
            closeSocket(socket);
        if (free)
            return static_cast<unsigned short>(first);
    }
    return 0;
}

std::string readBytes(SocketHandle socket, std::size_t n, long ms)
{
    std::string bytes;
    const std::uint64_t until = tickMilliseconds() + static_cast<std::uint64_t>(ms);
    while (bytes.size() < n && tickMilliseconds() < until)
    {
        if (waitFor(socket, kReadable, static_cast<long>(until - tickMilliseconds())) <= 0)
            break;
        char buffer[4096];
        long got = receiveBytes(socket, buffer, std::min(sizeof buffer, n - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

FakeClusterMaster::~FakeClusterMaster()
{
    closeSocket(_connection);
    closeSocket(_sync);
}

bool FakeClusterMaster::connect(const char* from, unsigned short port, long ms)
{
    const std::uint64_t until = tickMilliseconds() + static_cast<std::uint64_t>(ms);
    while (tickMilliseconds() < until)
    {
        closeSocket(_connection);
        _connection = openSocket(SocketKind::Stream);
        if (!bindSocket(_connection, Endpoint{loopbackAddress(from), 0}))
            return false;
        Endpoint remote{loopbackAddress("127.0.0.1"), port};
        // A refused attempt also leaves the socket writable: only a peer
        // address proves the connection.
        Endpoint peer;
        if (startConnect(_connection, remote) ||
            (waitFor(_connection, kWritable, 500) > 0 && takePendingError(_connection) == 0 &&
             peerEndpoint(_connection, peer)))
        {
            setNonBlocking(_connection, false);
            return true;
        }
        pauseMilliseconds(20);
    }
    closeSocket(_connection);
    return false;
}

bool FakeClusterMaster::closedByClient(long ms)
{
    if (_connection == kNoSocket)
        return true;
    if (waitFor(_connection, kReadable, ms) <= 0)
        return false;
    char byte;
    return receiveBytes(_connection, &byte, 1) <= 0;
}

std::string FakeClusterMaster::read(std::size_t n, long ms) { return readBytes(_connection, n, ms); }

bool FakeClusterMaster::send(const std::string& bytes, std::size_t piece)
{
    for (std::size_t at = 0; at < bytes.size(); at += piece)
    {
        std::size_t length = std::min(piece, bytes.size() - at);
        if (sendBytes(_connection, bytes.data() + at, length) != static_cast<long>(length))
            return false;
    }
    return true;
}

void FakeClusterMaster::disconnect() { closeSocket(_connection); }

bool FakeClusterMaster::openSync(unsigned short masterSyncPort)
{
    _sync = openSocket(SocketKind::Datagram);
    return bindSocket(_sync, Endpoint{loopbackAddress("127.0.0.1"), masterSyncPort});
}

std::string FakeClusterMaster::receiveSync(long ms)
{
    if (waitFor(_sync, kReadable, ms) <= 0)
        return std::string();
    char buffer[64];
    long got = systemReceive(_sync, buffer, sizeof buffer, false, nullptr, nullptr);
    return got < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(got));
}

bool FakeClusterMaster::sendSync(const std::string& datagram, unsigned short clientSyncPort)
{
    Endpoint remote{loopbackAddress("127.0.0.1"), clientSyncPort};
    return sendTo(_sync, datagram.data(), datagram.size(), remote) == static_cast<long>(datagram.size());
}

} // namespace quvtest
