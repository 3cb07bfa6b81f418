#include "events/sockets/QuvMultiCast.h"

#include <algorithm>

using namespace quv::net;

QuvMultiCast::QuvMultiCast() { _blocking = false; }

bool QuvMultiCast::init()
{
    if (!QuvSocket::init())
        return false;
    setDontLinger(_socket);
    return true;
}

void QuvMultiCast::setPort(unsigned short port)
{
    QuvSocket::setPort(port);
    for (Endpoint& destination : _destinations)
        destination.port = port;
}

void QuvMultiCast::addAddress(const char* name)
{
    std::vector<std::uint32_t> addresses;
    if (GetAddressListFromName(name, addresses))
        addAddress(addresses.front());
}

void QuvMultiCast::addAddress(std::uint32_t address) { _destinations.push_back(Endpoint{address, _port}); }

void QuvMultiCast::removeAddress(std::uint32_t address)
{
    _destinations.erase(std::remove_if(_destinations.begin(), _destinations.end(),
                                       [address](const Endpoint& e) { return e.address == address; }),
                        _destinations.end());
}

void QuvMultiCast::clearAddresses() { _destinations.clear(); }

bool QuvMultiCast::send(const char* data, unsigned length, unsigned mask)
{
    bool allSent = true;
    const std::size_t count = std::min<std::size_t>(_destinations.size(), 32);
    for (std::size_t i = 0; i < count; ++i)
        if (mask & (1u << i))
            allSent = sendTo(_socket, data, length, _destinations[i]) >= 0 && allSent;
    return allSent;
}

bool QuvMultiCast::send(unsigned mask) { return send(_buffer, _bufferSize, mask); }
