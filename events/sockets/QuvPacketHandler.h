#pragma once
// QuvPacketHandler: what a caller of QuvSocket::addPacketHandler implements
// to be handed the datagrams one sender sends to one port.

#include <cstdint>

// One datagram, built on the receiving thread for the length of one call.
struct QuvPacket
{
    unsigned short port; // the receiver's own listening port, not the sender's
    int length;          // bytes received, 1 to 65536
    std::uint32_t sender; // the datagram's source address, network order
    char* data;          // the receiver's buffer; the next datagram overwrites it
};

class QuvPacketHandler
{
public:
    // Called on the port's receiving thread, under the receiver's lock, for
    // every datagram from the sender the handler was registered for. Must not
    // call QuvSocket::removePacketHandler, nor addPacketHandler for a new port.
    virtual void handlePacket(const QuvPacket* packet) = 0;
    virtual ~QuvPacketHandler() = default;
};
