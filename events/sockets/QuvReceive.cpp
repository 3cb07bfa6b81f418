#include "events/sockets/QuvReceive.h"

#include "platform/net/NetError.h"

using namespace quv::net;

bool QuvReceive::init()
{
    if (!QuvSocket::init())
        return false;
    if (!bindSocket(_socket, Endpoint{_localAddress, _port}))
        return failAndClose("QuvReceive::init() failed to bind socket to local port");
    return true;
}

bool QuvReceive::canReceive(long ms) { return valid() && waitFor(_socket, kReadable, ms) > 0; }

int QuvReceive::receive() { return receive(_buffer, _bufferSize); }

int QuvReceive::receive(char* buffer, unsigned size)
{
    Endpoint from = _sender;
    std::size_t whole = 0;
    const long got = receiveFunction()(_socket, buffer, size, false, &from, &whole);
    if (got < 0)
        return -1;
    _sender = from;
    // The system cuts a datagram to the buffer without a word: part of a
    // message must never pass for all of it.
    if (whole > size)
    {
        _droppedSize = whole;
        setLastError(kErrorMessageSize);
        return -1;
    }
    return static_cast<int>(got);
}
