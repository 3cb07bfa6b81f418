#pragma once
// A cluster master made by hand for the client's tests: it connects to a
// client from any loopback address, reads and writes raw bytes on that
// connection, and sends and receives the frame-sync datagrams. Everything is
// loopback and every wait is bounded.

#include "platform/net/Net.h"

#include <cstdint>
#include <string>

namespace quvtest {

// The address of dotted text, as the socket layer holds it.
std::uint32_t loopbackAddress(const char* dotted);
// The first of `count` consecutive ports below 32768 that were free a moment
// ago for TCP and UDP both; 0 when none was found.
unsigned short freePortBlock(unsigned count);
// Exactly n bytes from a stream socket within ms; fewer when they did not all come.
std::string readBytes(quv::net::SocketHandle socket, std::size_t n, long ms);

class FakeClusterMaster
{
public:
    FakeClusterMaster() = default;
    ~FakeClusterMaster();
    FakeClusterMaster(const FakeClusterMaster&) = delete;
    FakeClusterMaster& operator=(const FakeClusterMaster&) = delete;

    // Connects from the loopback address to 127.0.0.1:port, retrying while
    // the client is not listening yet, up to ms; whether it connected.
    bool connect(const char* from, unsigned short port, long ms);
    // Whether the connection is still open and not closed by the client, or
    // the client closed it within ms (then false).
    bool closedByClient(long ms);
    // Exactly n bytes within ms; fewer when they did not all come.
    std::string read(std::size_t n, long ms);
    // Sends the bytes in pieces of at most `piece` bytes; whether all left.
    bool send(const std::string& bytes, std::size_t piece = 65536);
    // Closes the connection.
    void disconnect();

    // Binds the master's sync port on 127.0.0.1; whether it could.
    bool openSync(unsigned short masterSyncPort);
    // The next sync datagram within ms; empty when none came.
    std::string receiveSync(long ms);
    // Sends a datagram to the client's sync port on 127.0.0.1.
    bool sendSync(const std::string& datagram, unsigned short clientSyncPort);

private:
    quv::net::SocketHandle _connection = quv::net::kNoSocket;
    quv::net::SocketHandle _sync = quv::net::kNoSocket;
};

} // namespace quvtest
