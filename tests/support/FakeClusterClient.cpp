#include "tests/support/FakeClusterClient.h"

#include "tests/support/FakeClusterMaster.h"

#include <algorithm>

namespace quvtest {

using namespace quv::net;

FakeClusterClient::~FakeClusterClient()
{
    closeSocket(_connection);
    closeSocket(_listener);
}

bool FakeClusterClient::listen(unsigned short port)
{
    _listener = openSocket(SocketKind::Stream);
    setOption(_listener, SocketOption::ReuseAddress, 1);
    return bindSocket(_listener, Endpoint{loopbackAddress("127.0.0.1"), port}) && listenSocket(_listener, 5);
}

bool FakeClusterClient::accept(long ms)
{
    if (waitFor(_listener, kReadable, ms) <= 0)
        return false;
    Endpoint peer;
    _connection = acceptConnection(_listener, peer);
    return _connection != kNoSocket;
}

bool FakeClusterClient::send(const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size())
    {
        if (waitFor(_connection, kWritable, 5000) <= 0)
            return false;
        long sent = sendBytes(_connection, bytes.data() + at, std::min<std::size_t>(bytes.size() - at, 1 << 20));
        if (sent <= 0)
            return false;
        at += static_cast<std::size_t>(sent);
    }
    return true;
}

std::string FakeClusterClient::read(std::size_t n, long ms) { return readBytes(_connection, n, ms); }

bool FakeClusterClient::closedByMaster(long ms)
{
    const std::uint64_t until = tickMilliseconds() + static_cast<std::uint64_t>(ms);
    while (tickMilliseconds() < until)
    {
        if (waitFor(_connection, kReadable, static_cast<long>(until - tickMilliseconds())) <= 0)
            return false;
        char buffer[4096];
        if (receiveBytes(_connection, buffer, sizeof buffer) <= 0)
            return true;
    }
    return false;
}

bool FakeClusterClient::sendSync(const std::string& datagram, const char* from, unsigned short port)
{
    SocketHandle socket = openSocket(SocketKind::Datagram);
    bool sent = bindSocket(socket, Endpoint{loopbackAddress(from), 0}) &&
                sendTo(socket, datagram.data(), datagram.size(), Endpoint{loopbackAddress("127.0.0.1"), port}) ==
                    static_cast<long>(datagram.size());
    closeSocket(socket);
    return sent;
}

} // namespace quvtest
