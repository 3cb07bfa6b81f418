#pragma once
// QuvBroadCast: a UDP sender to one destination, by default the broadcast
// address 255.255.255.255. Non-blocking by default. The destination and the
// port are read at each send, so they may change between sends.

#include "events/sockets/QuvSocket.h"

class QuvBroadCast : public QuvSocket
{
public:
    QuvBroadCast();

    // Makes the socket (QuvSocket::init), binds it to the local address on a
    // free port and applies the broadcast permission; false with
    // "QuvBroadCast::init() failed to bind socket to local address" or
    // "QuvBroadCast::init() failed in setsockopt with SO_BROADCAST".
    bool init() override;
    // Aims at the address; the broadcast permission (SO_BROADCAST) becomes
    // 1 with broadcast true, else 0, and is applied to a held socket.
    void setAddress(std::uint32_t address, bool broadcast);
    // Null name: the broadcast address with permission 1. Else the name's
    // first address (dotted text is taken as it is) with permission 0, or 1
    // when broadcast is true. False, with nothing changed, for an unknown name.
    bool setAddress(const char* name, bool broadcast);
    // One datagram to destination:port; false when it could not be sent.
    bool send(const char* data, unsigned length);
    // Sends the stored buffer with its size.
    bool send();
    // The destination address.
    std::uint32_t getAddress() const { return _destination; }

private:
    // Applies the permission to a held socket; false (with `message`'s line) on failure.
    bool applyBroadcast(const char* message);

    int _broadcast = 1;
    std::uint32_t _destination = quv::net::kBroadcastAddress;
};
