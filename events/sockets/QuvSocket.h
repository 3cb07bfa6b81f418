#pragma once
// QuvSocket: the UDP socket at the root of the engine's small socket library
// (IPv4 only), shared by network messages, packet receivers and the cluster.
//
// Addresses are 32-bit IPv4 addresses in network byte order, as the system
// keeps them (so the bytes in memory read 10, 1, 2, 3 for 10.1.2.3); ports
// are host-order numbers. Failures return false (or -1) and print one line on
// standard error: "** ERROR: <what> (<last error name>)" or, where a member
// says so, "** ERROR: <what>". Nothing throws.
//
// Copies: a copy holds its own duplicate of the descriptor (each copy closes
// its own); a move hands the descriptor over and leaves the source without
// one. One thread uses one object; nothing here locks.
//
// The kinds: QuvBroadCast (sender to one address or the broadcast address),
// QuvReceive (receiver bound to a port), QuvMultiCast (sender to a list of
// addresses chosen by a bit mask). TCP lives in QuvSocketTCP and
// QuvMultiCastTCP; push-style receiving per sender in QuvPacketReceiver.

#include "platform/net/Net.h"

#include <cstdint>
#include <string>
#include <vector>

class QuvPacketHandler;

class QuvSocket
{
public:
    QuvSocket() = default;
    QuvSocket(const QuvSocket& other);
    QuvSocket(QuvSocket&& other) noexcept;
    QuvSocket& operator=(const QuvSocket& other);
    QuvSocket& operator=(QuvSocket&& other) noexcept;
    // Closes the socket.
    virtual ~QuvSocket();

    // True while a socket is held.
    virtual bool valid() const;
    // The local address `init` binds to (0, every local address, by default).
    virtual void setLocalAddress(std::uint32_t address);
    virtual std::uint32_t getLocalAddress() const;
    // The port (6996 by default): bound by the next QuvReceive::init, sent to
    // by QuvBroadCast at each send.
    virtual void setPort(unsigned short port);
    virtual unsigned short getPort() const;
    // The buffer of the argument-less send and receive (not owned) and its size.
    virtual void setBuffer(char* buffer, unsigned size);
    virtual char* getBuffer() const;
    unsigned getBufferSize() const { return _bufferSize; }
    // Stores the blocking mode (true by default) and applies it to a held
    // socket; failure: "QuvSocket::setBlock() failed in ioctlsocket with FIONBIO".
    virtual void setBlock(bool blocking);
    // Makes a UDP socket with SO_REUSEADDR and the stored blocking mode; false
    // (with its line) when the socket cannot be made or set up.
    virtual bool init();
    // Closes the socket when one is held.
    virtual void close();

    // The descriptor, kNoSocket when none is held (for waits and option checks).
    quv::net::SocketHandle getHandle() const { return _socket; }

    // ---- Process-wide helpers ----------------------------------------------

    // Prepares the socket layer; always true here (there is nothing to start).
    static bool InitWinSock();
    // Marks the socket layer as closed; the next InitWinSock opens it again.
    static void CloseWinSock();
    // Whether InitWinSock ran since the last CloseWinSock.
    static bool IsWinSockInitialized();
    // The calling thread's last socket error, in Winsock numbering.
    static int GetLastError();
    // The Winsock name of an error code ("WSAETIMEDOUT"); "UNKNOWN" for a code
    // the library does not name.
    static std::string GetErrorString(int code);
    // The name of the last error.
    static std::string GetLastErrorString();
    // $COMPUTERNAME when set, else the system's host name; empty when neither exists.
    static std::string GetHostName();
    // "a.b.c.d" of the address (at most 64 characters).
    static std::string GetAddressString(std::uint32_t address);
    static std::wstring GetAddressStringW(std::uint32_t address);
    // The host name registered for the address; empty when unknown.
    static std::string GetNameFromAddress(std::uint32_t address);
    // A dotted address as given (no lookup), else the host's first address; 0 when unknown.
    static std::uint32_t GetAddressFromName(const char* name);
    // Clears the list, then stores a dotted address alone (no lookup) or every
    // address of the host once; false for an unknown host.
    static bool GetAddressListFromName(const char* name, std::vector<std::uint32_t>& addresses);

    // Calls the handler on a thread of the port's receiver for every datagram
    // from that sender to that port (see QuvPacketReceiver.h). False when the
    // port cannot be opened ("** ERROR: Failed to initialize socket on port %d")
    // or the sender already has a handler on the port ("** ERROR: Cannot
    // connect to server 'a.b.c.d' more than once.").
    static bool addPacketHandler(std::uint32_t sender, short port, QuvPacketHandler* handler);
    // Removes every registration of the handler; a port left without handlers
    // is closed and its thread ended before this returns. Must not be called
    // from inside the handler's own handlePacket.
    static void removePacketHandler(QuvPacketHandler* handler);

protected:
    // Applies the stored blocking mode to the held socket; false (with the
    // line) when it cannot.
    bool applyBlocking(const char* failureMessage);
    // Closes the socket and prints "** ERROR: <message> (<error>)"; false.
    bool failAndClose(const char* message);

    quv::net::SocketHandle _socket = quv::net::kNoSocket;
    unsigned short _port = 6996;
    char* _buffer = nullptr;
    unsigned _bufferSize = 0;
    bool _blocking = true;
    std::uint32_t _localAddress = 0;
};
