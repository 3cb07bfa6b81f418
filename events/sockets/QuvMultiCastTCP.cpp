#include "events/sockets/QuvMultiCastTCP.h"

#include "events/sockets/QuvSocket.h"
#include "events/sockets/SocketSupport.h"
#include "platform/net/NetError.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace quv::net;
using namespace quvsocket;

namespace {

const TransferMessages kReceiveMessages{
    "QuvMultiCastTCP::receive() timed out whiled trying to receive data from server",
    "QuvMultiCastTCP::receive() failed to receive data from server"};
const TransferMessages kSendMessages{"QuvMultiCastTCP::send() timed out whiled trying to send data to client",
                                     "QuvMultiCastTCP::send() failed to send data to client"};

} // namespace

QuvMultiCastTCP::QuvMultiCastTCP(const QuvMultiCastTCP& other)
    : _port(other._port), _blocking(other._blocking), _clients(other._clients)
{
    for (Client& client : _clients)
        client.socket = duplicateSocket(client.socket);
}

QuvMultiCastTCP::QuvMultiCastTCP(QuvMultiCastTCP&& other) noexcept
    : _port(other._port), _blocking(other._blocking), _clients(std::move(other._clients))
{
    other._clients.clear();
}

QuvMultiCastTCP& QuvMultiCastTCP::operator=(const QuvMultiCastTCP& other)
{
    if (this != &other)
    {
        QuvMultiCastTCP copy(other);
        *this = std::move(copy);
    }
    return *this;
}

QuvMultiCastTCP& QuvMultiCastTCP::operator=(QuvMultiCastTCP&& other) noexcept
{
    if (this != &other)
    {
        close();
        _port = other._port;
        _blocking = other._blocking;
        _clients = std::move(other._clients);
        other._clients.clear();
    }
    return *this;
}

QuvMultiCastTCP::~QuvMultiCastTCP() { close(); }

void QuvMultiCastTCP::setPort(unsigned short port)
{
    _port = port;
    for (Client& client : _clients)
        client.address.port = port;
}

void QuvMultiCastTCP::setBlock(bool blocking) { _blocking = blocking; }

void QuvMultiCastTCP::addAddress(const char* name, unsigned short port)
{
    std::vector<std::uint32_t> addresses;
    if (QuvSocket::GetAddressListFromName(name, addresses))
        addAddress(addresses.front(), port);
}

void QuvMultiCastTCP::addAddress(std::uint32_t address, unsigned short port)
{
    Client client;
    client.address = Endpoint{address, port != 0 ? port : _port};
    _clients.push_back(client);
}

bool QuvMultiCastTCP::init(unsigned ms)
{
    // Sockets of an earlier init would otherwise stay open unreachable.
    close();
    return startAll() && waitForAll(ms) && finishAll();
}

bool QuvMultiCastTCP::startAll()
{
    for (Client& client : _clients)
    {
        client.socket = openSocket(SocketKind::Stream);
        const char* failure = nullptr;
        if (client.socket == kNoSocket)
            failure = "QuvMultiCastTCP::init() failed to create socket";
        else if (!setNonBlocking(client.socket, true))
            failure = "QuvMultiCastTCP::init() failed in ioctlsocket with FIONBIO";
        else if (!setOption(client.socket, SocketOption::ReuseAddress, 1))
            failure = "QuvMultiCastTCP::init() failed in setsockopt with SO_REUSEADDR";
        else
        {
            setDontLinger(client.socket);
            if (!startConnect(client.socket, client.address) && !isUnderWay(lastError()))
                failure = "QuvMultiCastTCP::init() failed to send connection request";
        }
        if (failure)
        {
            reportError(failure);
            return false;
        }
    }
    return true;
}

bool QuvMultiCastTCP::waitForAll(unsigned ms)
{
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < _clients.size(); ++i)
        pending.push_back(i);
    const Deadline deadline(ms);
    while (!pending.empty())
    {
        if (deadline.passed())
        {
            std::string line = "QuvMultiCastTCP::init() failed to connect to following clients:";
            for (std::size_t i : pending)
            {
                const std::uint32_t address = _clients[i].address.address;
                line += "\n" + QuvSocket::GetNameFromAddress(address) + " (" + QuvSocket::GetAddressString(address) +
                        ")";
            }
            reportFailure(line.c_str());
            return false;
        }
        // poll has no limit on the number of sockets: every pending one is waited on.
        std::vector<WaitEntry> waits;
        for (std::size_t i : pending)
            waits.push_back(WaitEntry{_clients[i].socket, kWritable, 0});
        waitForAny(waits, deadline.remaining());
        std::vector<std::size_t> stillPending;
        bool restartedAny = false;
        for (std::size_t n = 0; n < pending.size(); ++n)
        {
            Client& client = _clients[pending[n]];
            bool restarted = false;
            const ConnectState state = checkConnect(client.socket, client.address, waits[n].ready, restarted);
            restartedAny = restartedAny || restarted;
            if (state == ConnectState::Failed)
            {
                reportError("QuvMultiCastTCP::init() failed to retry connection request");
                return false;
            }
            if (state == ConnectState::Pending)
                stillPending.push_back(pending[n]);
        }
        pending.swap(stillPending);
        if (!pending.empty() && restartedAny)
            pauseMilliseconds(std::min(deadline.remaining(), kRetryPauseMs));
    }
    return true;
}

bool QuvMultiCastTCP::finishAll()
{
    for (Client& client : _clients)
    {
        if (!setNonBlocking(client.socket, !_blocking))
        {
            reportError("QuvMultiCastTCP::init() failed in ioctlsocket with FIONBIO");
            return false;
        }
        if (!setOption(client.socket, SocketOption::NoDelay, 1))
        {
            reportError("QuvMultiCastTCP::init() failed in setsockopt with TCP_NODELAY");
            return false;
        }
    }
    for (Client& client : _clients)
        client.connected = true;
    return true;
}

bool QuvMultiCastTCP::connectedIndex(unsigned index) const
{
    return index < _clients.size() && _clients[index].connected;
}

bool QuvMultiCastTCP::isConnectionValid(unsigned index) const { return connectedIndex(index); }

void QuvMultiCastTCP::closeConnection(unsigned index)
{
    if (index < _clients.size())
        _clients[index].connected = false;
}

void QuvMultiCastTCP::close()
{
    for (Client& client : _clients)
    {
        closeSocket(client.socket);
        client.connected = false;
    }
}

bool QuvMultiCastTCP::send(unsigned index, const char* data, unsigned length, unsigned ms)
{
    if (!connectedIndex(index))
        return false;
    if (length == 0)
        return true;
    Client& client = _clients[index];
    const int sent = timedTransfer(client.socket, Direction::Send, const_cast<char*>(data), length, ms, kSendMessages);
    if (sent == static_cast<int>(length))
        return true;
    client.connected = false;
    return false;
}

bool QuvMultiCastTCP::send(const char* data, unsigned length, unsigned ms)
{
    bool allSent = true;
    for (unsigned index = 0; index < _clients.size(); ++index)
        if (_clients[index].connected)
            allSent = send(index, data, length, ms) && allSent;
    return allSent;
}

bool QuvMultiCastTCP::canReceive(unsigned index, long ms)
{
    return connectedIndex(index) && waitFor(_clients[index].socket, kReadable, ms) > 0;
}

int QuvMultiCastTCP::receive(unsigned index, char* buffer, unsigned size)
{
    if (!connectedIndex(index))
        return 0;
    const long got = receiveBytes(_clients[index].socket, buffer, size);
    return got > 0 ? static_cast<int>(got) : 0;
}

int QuvMultiCastTCP::receive(unsigned index, char* buffer, unsigned length, unsigned ms)
{
    if (!connectedIndex(index))
        return 0;
    return timedTransfer(_clients[index].socket, Direction::Receive, buffer, length, ms, kReceiveMessages);
}
