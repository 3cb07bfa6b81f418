#include "events/sockets/QuvSocketTCP.h"

#include "events/sockets/QuvSocket.h"
#include "events/sockets/SocketSupport.h"
#include "platform/net/NetError.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace quv::net;
using namespace quvsocket;

namespace {

const TransferMessages kSocketReceiveMessages{
    "QuvSocketTCP::receive() timed out whiled trying to receive data from server",
    "QuvSocketTCP::receive() failed to receive data from server"};
const TransferMessages kSocketSendMessages{
    "QuvSocketTCP::send() timed out whiled trying to send data to client",
    "QuvSocketTCP::send() failed to send data to client"};

} // namespace

QuvSocketTCP::QuvSocketTCP(const QuvSocketTCP& other)
    : _port(other._port), _blocking(other._blocking), _peer(other._peer), _local(other._local),
      _socket(duplicateSocket(other._socket)), _expectedPeer(other._expectedPeer)
{
}

QuvSocketTCP::QuvSocketTCP(QuvSocketTCP&& other) noexcept
    : _port(other._port), _blocking(other._blocking), _peer(other._peer), _local(other._local),
      _socket(std::exchange(other._socket, kNoSocket)), _expectedPeer(other._expectedPeer)
{
}

QuvSocketTCP& QuvSocketTCP::operator=(const QuvSocketTCP& other)
{
    if (this != &other)
    {
        QuvSocketTCP copy(other);
        *this = std::move(copy);
    }
    return *this;
}

QuvSocketTCP& QuvSocketTCP::operator=(QuvSocketTCP&& other) noexcept
{
    if (this != &other)
    {
        closeSocket(_socket);
        _port = other._port;
        _blocking = other._blocking;
        _peer = other._peer;
        _local = other._local;
        _socket = std::exchange(other._socket, kNoSocket);
        _expectedPeer = other._expectedPeer;
    }
    return *this;
}

QuvSocketTCP::~QuvSocketTCP() { closeSocket(_socket); }

void QuvSocketTCP::close()
{
    closeSocket(_socket);
    _peer = 0;
    _local = 0;
}

void QuvSocketTCP::setBlock(bool blocking)
{
    _blocking = blocking;
    if (valid() && !setNonBlocking(_socket, !_blocking))
        reportError("QuvSocketTCP::setBlock() failed in ioctlsocket with FIONBIO");
}

bool QuvSocketTCP::fail(const char* message)
{
    reportError(message);
    close();
    return false;
}

bool QuvSocketTCP::connect(std::uint32_t address, unsigned ms)
{
    close();
    _socket = openSocket(SocketKind::Stream);
    if (!valid())
        return fail("QuvSocketTCP::connect() failed to create socket");
    if (!setNonBlocking(_socket, true))
        return fail("QuvSocketTCP::connect() failed in ioctlsocket with FIONBIO");
    if (!setOption(_socket, SocketOption::ReuseAddress, 1))
        return fail("QuvSocketTCP::connect() failed in setsockopt with SO_REUSEADDR");
    setDontLinger(_socket);

    const Endpoint remote{address, _port};
    bool connected = startConnect(_socket, remote);
    if (!connected && !isUnderWay(lastError()))
        return fail("QuvSocketTCP::connect() failed to send connection request");
    const Deadline deadline(ms);
    while (!connected)
    {
        if (deadline.passed())
        {
            reportFailure("QuvSocketTCP::connect() failed to connect to server");
            close();
            return false;
        }
        const int ready = waitFor(_socket, kWritable, deadline.remaining());
        bool restarted = false;
        const ConnectState state = checkConnect(_socket, remote, ready < 0 ? 0 : ready, restarted);
        if (state == ConnectState::Failed)
            return fail("QuvSocketTCP::connect() failed to retry connection request");
        connected = state == ConnectState::Connected;
        if (!connected && restarted)
            pauseMilliseconds(std::min(deadline.remaining(), kRetryPauseMs));
    }

    if (!setNonBlocking(_socket, !_blocking))
        return fail("QuvSocketTCP::connect() failed in ioctlsocket with FIONBIO");
    if (!setOption(_socket, SocketOption::NoDelay, 1))
        return fail("QuvSocketTCP::connect() failed in setsockopt with TCP_NODELAY");
    _peer = address;
    return true;
}

SocketHandle QuvSocketTCP::openListener()
{
    SocketHandle listener = openSocket(SocketKind::Stream);
    const char* failure = nullptr;
    if (listener == kNoSocket)
        failure = "QuvSocketTCP::init() failed to create socket";
    else if (!setOption(listener, SocketOption::ReuseAddress, 1))
        failure = "QuvSocketTCP::init() failed in setsockopt with SO_REUSEADDR";
    else if (!setNonBlocking(listener, true))
        failure = "QuvSocketTCP::init() failed in ioctlsocket with FIONBIO";
    else if (!bindSocket(listener, Endpoint{0, _port}))
        failure = "QuvSocketTCP::init() failed to bind socket to address";
    else if (!listenSocket(listener, 5))
        failure = "QuvSocketTCP::init() failed to listen";
    if (!failure)
        return listener;
    reportError(failure);
    closeSocket(listener);
    return kNoSocket;
}

SocketHandle QuvSocketTCP::waitForClient(SocketHandle listener, unsigned ms, std::uint32_t& peer)
{
    const Deadline deadline(ms);
    while (!deadline.passed())
    {
        if (waitFor(listener, kReadable, deadline.remaining()) <= 0)
            continue;
        Endpoint from;
        SocketHandle connection = acceptConnection(listener, from);
        if (connection == kNoSocket)
            continue; // a client that gave up before it was taken; wait for the next
        if (_expectedPeer != 0 && from.address != _expectedPeer)
        {
            // Whoever connects first would otherwise be taken for the master,
            // and everything it sends replayed.
            closeSocket(connection);
            reportWarning(("Refused connection from " + QuvSocket::GetAddressString(from.address)).c_str());
            continue;
        }
        peer = from.address;
        return connection;
    }
    setLastError(kErrorTimedOut);
    return kNoSocket;
}

bool QuvSocketTCP::adoptConnection(SocketHandle connection, std::uint32_t peer)
{
    _socket = connection;
    if (!setOption(_socket, SocketOption::NoDelay, 1))
        return fail("QuvSocketTCP::init() failed in setsockopt with TCP_NODELAY");
    Endpoint local;
    if (!localEndpoint(_socket, local))
        return fail("QuvSocketTCP::init() failed to get local address");
    setBlock(_blocking);
    _local = local.address;
    _peer = peer;
    return true;
}

bool QuvSocketTCP::accept(unsigned ms)
{
    close();
    SocketHandle listener = openListener();
    if (listener == kNoSocket)
        return false;
    std::uint32_t peer = 0;
    SocketHandle connection = waitForClient(listener, ms, peer);
    closeSocket(listener);
    if (connection == kNoSocket)
    {
        reportError("QuvSocketTCP::init() failed to accept connection");
        return false;
    }
    return adoptConnection(connection, peer);
}

bool QuvSocketTCP::canReceive(long ms) { return valid() && waitFor(_socket, kReadable, ms) > 0; }

bool QuvSocketTCP::canSend(long ms) { return valid() && waitFor(_socket, kWritable, ms) > 0; }

int QuvSocketTCP::receive(char* buffer, unsigned size) { return static_cast<int>(receiveBytes(_socket, buffer, size)); }

int QuvSocketTCP::send(const char* data, unsigned length) { return static_cast<int>(sendBytes(_socket, data, length)); }

int QuvSocketTCP::receive(char* buffer, unsigned length, unsigned ms)
{
    return timedTransfer(_socket, Direction::Receive, buffer, length, ms, kSocketReceiveMessages);
}

int QuvSocketTCP::send(const char* data, unsigned length, unsigned ms)
{
    return timedTransfer(_socket, Direction::Send, const_cast<char*>(data), length, ms, kSocketSendMessages);
}
