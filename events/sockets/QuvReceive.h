#pragma once
// QuvReceive: a UDP receiver bound to a port (on the local address, every
// local address by default). Blocking by default.

#include "events/sockets/QuvSocket.h"

class QuvReceive : public QuvSocket
{
public:
    // Makes the socket (QuvSocket::init) and binds it to local address:port;
    // false with "QuvReceive::init() failed to bind socket to local port".
    bool init() override;
    // Waits up to ms milliseconds for a datagram (0 polls without waiting);
    // true when one is waiting.
    bool canReceive(long ms);
    // Receives one datagram into the stored buffer and notes its sender.
    // Returns its byte count (0 for an empty datagram), or -1: nothing waits
    // on a non-blocking socket (error 10035), or the datagram was larger than
    // the buffer (error 10040 "WSAEMSGSIZE"; it is dropped, never delivered
    // in part, and getDroppedSize gives its whole size).
    int receive();
    // The same into the given buffer.
    int receive(char* buffer, unsigned size);
    // The sender of the last datagram received.
    std::uint32_t getRecvAddress() const { return _sender.address; }
    // The whole size of the last datagram dropped as larger than the buffer.
    std::size_t getDroppedSize() const { return _droppedSize; }

private:
    quv::net::Endpoint _sender;
    std::size_t _droppedSize = 0;
};
