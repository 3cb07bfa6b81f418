#include "events/sockets/QuvBroadCast.h"

#include "events/sockets/SocketSupport.h"

using namespace quv::net;

QuvBroadCast::QuvBroadCast() { _blocking = false; }

bool QuvBroadCast::init()
{
    if (!QuvSocket::init())
        return false;
    if (!bindSocket(_socket, Endpoint{_localAddress, 0}))
        return failAndClose("QuvBroadCast::init() failed to bind socket to local address");
    setDontLinger(_socket);
    if (!setOption(_socket, SocketOption::Broadcast, _broadcast))
        return failAndClose("QuvBroadCast::init() failed in setsockopt with SO_BROADCAST");
    return true;
}

bool QuvBroadCast::applyBroadcast(const char* message)
{
    if (!valid() || setOption(_socket, SocketOption::Broadcast, _broadcast))
        return true;
    quvsocket::reportError(message);
    return false;
}

void QuvBroadCast::setAddress(std::uint32_t address, bool broadcast)
{
    _destination = address;
    _broadcast = broadcast ? 1 : 0;
    applyBroadcast("QuvBroadCast::setAddress() failed in setsockopt with SO_BROADCAST");
}

bool QuvBroadCast::setAddress(const char* name, bool broadcast)
{
    if (!name)
    {
        _destination = kBroadcastAddress;
        _broadcast = 1;
    }
    else
    {
        std::vector<std::uint32_t> addresses;
        if (!GetAddressListFromName(name, addresses))
            return false;
        _destination = addresses.front();
        _broadcast = 0;
    }
    if (broadcast)
        _broadcast = 1;
    applyBroadcast("QuvBroadCast::setAddress() failed in setsockopt with SO_BROADCAST");
    return true;
}

bool QuvBroadCast::send(const char* data, unsigned length)
{
    return sendTo(_socket, data, length, Endpoint{_destination, _port}) >= 0;
}

bool QuvBroadCast::send() { return send(_buffer, _bufferSize); }
