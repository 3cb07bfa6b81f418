#include "events/sockets/QuvSocket.h"

#include "events/sockets/SocketSupport.h"
#include "platform/net/NetError.h"

#include <utility>

using namespace quv::net;

QuvSocket::QuvSocket(const QuvSocket& other)
    : _socket(duplicateSocket(other._socket)), _port(other._port), _buffer(other._buffer),
      _bufferSize(other._bufferSize), _blocking(other._blocking), _localAddress(other._localAddress)
{
}

QuvSocket::QuvSocket(QuvSocket&& other) noexcept
    : _socket(std::exchange(other._socket, kNoSocket)), _port(other._port), _buffer(other._buffer),
      _bufferSize(other._bufferSize), _blocking(other._blocking), _localAddress(other._localAddress)
{
}

QuvSocket& QuvSocket::operator=(const QuvSocket& other)
{
    if (this != &other)
    {
        QuvSocket copy(other);
        *this = std::move(copy);
    }
    return *this;
}

QuvSocket& QuvSocket::operator=(QuvSocket&& other) noexcept
{
    if (this != &other)
    {
        closeSocket(_socket);
        _socket = std::exchange(other._socket, kNoSocket);
        _port = other._port;
        _buffer = other._buffer;
        _bufferSize = other._bufferSize;
        _blocking = other._blocking;
        _localAddress = other._localAddress;
    }
    return *this;
}

QuvSocket::~QuvSocket() { closeSocket(_socket); }

bool QuvSocket::valid() const { return _socket != kNoSocket; }

void QuvSocket::setLocalAddress(std::uint32_t address) { _localAddress = address; }

std::uint32_t QuvSocket::getLocalAddress() const { return _localAddress; }

void QuvSocket::setPort(unsigned short port) { _port = port; }

unsigned short QuvSocket::getPort() const { return _port; }

void QuvSocket::setBuffer(char* buffer, unsigned size)
{
    _buffer = buffer;
    _bufferSize = size;
}

char* QuvSocket::getBuffer() const { return _buffer; }

void QuvSocket::setBlock(bool blocking)
{
    _blocking = blocking;
    if (valid())
        applyBlocking("QuvSocket::setBlock() failed in ioctlsocket with FIONBIO");
}

bool QuvSocket::applyBlocking(const char* failureMessage)
{
    if (setNonBlocking(_socket, !_blocking))
        return true;
    quvsocket::reportError(failureMessage);
    return false;
}

bool QuvSocket::init()
{
    close();
    _socket = openSocket(SocketKind::Datagram);
    if (!valid())
    {
        quvsocket::reportError("QuvSocket::init() failed to create socket");
        return false;
    }
    if (!setOption(_socket, SocketOption::ReuseAddress, 1))
        return failAndClose("QuvSocket::init() failed in setsockopt with SO_REUSEADDR");
    setBlock(_blocking);
    return true;
}

void QuvSocket::close() { closeSocket(_socket); }

bool QuvSocket::failAndClose(const char* message)
{
    quvsocket::reportError(message);
    close();
    return false;
}
