#pragma once
// A cluster client made by hand for the master's tests: it accepts the
// master's connection on a port, writes raw bytes (its init record, messages
// of any length and index) and reads what the master sends; it sends sync
// datagrams from any loopback address. Loopback only, every wait bounded.

#include "platform/net/Net.h"

#include <cstdint>
#include <string>

namespace quvtest {

class FakeClusterClient
{
public:
    FakeClusterClient() = default;
    ~FakeClusterClient();
    FakeClusterClient(const FakeClusterClient&) = delete;
    FakeClusterClient& operator=(const FakeClusterClient&) = delete;

    // Listens on 127.0.0.1:port (call before the master connects).
    bool listen(unsigned short port);
    // Takes the master's connection within ms.
    bool accept(long ms);
    // Sends the bytes; whether all left.
    bool send(const std::string& bytes);
    // Exactly n bytes within ms; fewer when they did not all come.
    std::string read(std::size_t n, long ms);
    // Whether the master closed the connection within ms.
    bool closedByMaster(long ms);
    // Sends a datagram from the loopback address to 127.0.0.1:port.
    bool sendSync(const std::string& datagram, const char* from, unsigned short port);

private:
    quv::net::SocketHandle _listener = quv::net::kNoSocket;
    quv::net::SocketHandle _connection = quv::net::kNoSocket;
};

} // namespace quvtest
