#pragma once
// QuvSocketTCP: one TCP connection, made either by connecting to a server
// (`connect`) or by accepting exactly one client on the port (`accept`). The
// cluster's clients accept their master's connection with it.
//
// Every wait has a limit in milliseconds counted from the first pass of its
// loop. Failures print one line on standard error, "** ERROR: <what> (<last
// error name>)" or, where noted, "** ERROR: <what>", and return false, 0 or
// the partial count; nothing throws. A copy holds its own duplicate of the
// descriptor; a move hands it over. One thread uses one object.

#include "platform/net/Net.h"

#include <cstdint>

class QuvSocketTCP
{
public:
    // Port 6996, blocking, no peer, no socket.
    QuvSocketTCP() = default;
    QuvSocketTCP(const QuvSocketTCP& other);
    QuvSocketTCP(QuvSocketTCP&& other) noexcept;
    QuvSocketTCP& operator=(const QuvSocketTCP& other);
    QuvSocketTCP& operator=(QuvSocketTCP&& other) noexcept;
    // Closes the socket.
    virtual ~QuvSocketTCP();

    // True while a socket is held.
    bool valid() const { return _socket != quv::net::kNoSocket; }
    // Closes the socket when held; the peer and local addresses become 0.
    void close();
    // The port `connect` connects to and `accept` listens on.
    void setPort(unsigned short port) { _port = port; }
    unsigned short getPort() const { return _port; }
    // Stores the blocking mode (true by default) and applies it to a held
    // socket; failure: "QuvSocketTCP::setBlock() failed in ioctlsocket with FIONBIO".
    void setBlock(bool blocking);
    bool getBlock() const { return _blocking; }
    // The peer's address (network order); 0 without a connection.
    std::uint32_t getAddress() const { return _peer; }
    // The connection's local address (set by accept); 0 otherwise.
    std::uint32_t getLocalAddress() const { return _local; }

    // The only address `accept` takes a client from (network order, as
    // `connect` takes it); 0, the default, takes any. A client from another
    // address is closed with "** WARNING: Refused connection from a.b.c.d"
    // and the accept goes on waiting within its limit.
    void setExpectedPeer(std::uint32_t address) { _expectedPeer = address; }
    std::uint32_t getExpectedPeer() const { return _expectedPeer; }

    // Connects to address:port within ms milliseconds, retrying a refused
    // attempt until the limit; then applies the blocking mode and
    // TCP_NODELAY. False, with the socket closed, on any failure; a limit
    // that passes gives "QuvSocketTCP::connect() failed to connect to server"
    // without error name.
    bool connect(std::uint32_t address, unsigned ms);
    // Listens on the port (backlog 5) and takes the first acceptable client
    // within ms milliseconds; the listening socket is closed in every case,
    // so the port is free again afterwards. False with "QuvSocketTCP::init()
    // failed to accept connection" when no client came, or the line of the
    // step that failed.
    bool accept(unsigned ms);
    // Whether data (or the peer's close) waits, within ms milliseconds.
    bool canReceive(long ms);
    // Whether a send would not block, within ms milliseconds.
    bool canSend(long ms);
    // One receive; the system's result as it is (-1 on error, 0 when the peer closed).
    int receive(char* buffer, unsigned size);
    // One send; the system's result as it is (-1 on error).
    int send(const char* data, unsigned length);
    // Receives exactly length bytes within ms milliseconds; fewer, with a
    // line, after a time-out, the peer's close or an error.
    int receive(char* buffer, unsigned length, unsigned ms);
    // Sends exactly length bytes within ms milliseconds; fewer, with a line,
    // after a time-out or an error.
    int send(const char* data, unsigned length, unsigned ms);

    // The descriptor, kNoSocket when none is held (for waits and option checks).
    quv::net::SocketHandle getHandle() const { return _socket; }

private:
    // Makes the non-blocking listening socket on the port; kNoSocket after its line.
    quv::net::SocketHandle openListener();
    // Waits for the first acceptable client; kNoSocket when none came in time.
    quv::net::SocketHandle waitForClient(quv::net::SocketHandle listener, unsigned ms, std::uint32_t& peer);
    // Sets up an accepted connection and keeps it; false after its line.
    bool adoptConnection(quv::net::SocketHandle connection, std::uint32_t peer);
    // Closes, prints "** ERROR: <message> (<error>)"; false.
    bool fail(const char* message);

    unsigned short _port = 6996;
    bool _blocking = true;
    std::uint32_t _peer = 0;
    std::uint32_t _local = 0;
    quv::net::SocketHandle _socket = quv::net::kNoSocket;
    std::uint32_t _expectedPeer = 0;
};
