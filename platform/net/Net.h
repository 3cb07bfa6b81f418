#pragma once
// IPv4 sockets as the socket library sees them, over POSIX sockets, without
// exposing a system header. Every socket is made close-on-exec; every send
// passes MSG_NOSIGNAL, so a peer that went away never raises SIGPIPE.
//
// Failures return false, -1 or kNoSocket and leave the calling thread's last
// error (NetError.h) in Winsock numbering, so the engine's messages name the
// same errors on every system. Waits take milliseconds and poll.
//
// Datagram reads go through one replaceable function (`receiveFunction`), so
// tests and fuzzers can feed receivers without a network.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quv {
namespace net {

// A socket descriptor; kNoSocket when none is held.
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// An IPv4 address in network byte order (as it sits in memory) with a port in host order.
struct Endpoint
{
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// 255.255.255.255, the same in either byte order.
constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFFu;

enum class SocketKind
{
    Datagram, // UDP
    Stream,   // TCP
};

// Boolean and integer socket options the library sets.
enum class SocketOption
{
    ReuseAddress, // SO_REUSEADDR
    Broadcast,    // SO_BROADCAST
    NoDelay,      // TCP_NODELAY
    Error,        // SO_ERROR (read only; the value is errno numbering)
};

// Readiness bits of `waitFor`.
enum WaitBits
{
    kReadable = 1,
    kWritable = 2,
    kFailed = 4, // an error or hang-up is pending on the socket
};

// A new IPv4 socket of that kind; kNoSocket on failure.
SocketHandle openSocket(SocketKind kind);
// A new local (Unix-domain) datagram socket; kNoSocket on failure.
SocketHandle openLocalDatagramSocket();
// Closes the socket and sets the handle to kNoSocket; nothing for kNoSocket.
void closeSocket(SocketHandle& socket);
// A second descriptor of the same socket (close-on-exec); kNoSocket for
// kNoSocket or on failure.
SocketHandle duplicateSocket(SocketHandle socket);

// Switches O_NONBLOCK; false on failure.
bool setNonBlocking(SocketHandle socket, bool nonBlocking);
// Sets an option; false on failure.
bool setOption(SocketHandle socket, SocketOption option, int value);
// Reads an option into value; false on failure (value untouched).
bool getOption(SocketHandle socket, SocketOption option, int& value);
// Turns lingering off (SO_LINGER {0, 0}): close returns at once and the
// system still delivers what was queued; false on failure.
bool setDontLinger(SocketHandle socket);

// Binds to the endpoint (address 0 = every local address, port 0 = any free port).
bool bindSocket(SocketHandle socket, const Endpoint& local);
// The address and port the socket is bound to; false when it cannot be read.
bool localEndpoint(SocketHandle socket, Endpoint& local);
// The connected peer; false when not connected.
bool peerEndpoint(SocketHandle socket, Endpoint& peer);
// Listens with the backlog; false on failure.
bool listenSocket(SocketHandle socket, int backlog);
// Takes a waiting connection (blocking, close-on-exec) and fills peer;
// kNoSocket when none waits or on failure.
SocketHandle acceptConnection(SocketHandle listener, Endpoint& peer);
// Starts connecting; true when connected at once. A non-blocking socket
// whose connection is under way answers false with `isUnderWay` true of its
// last error.
bool startConnect(SocketHandle socket, const Endpoint& remote);
// Starts a new attempt on a socket whose previous attempt failed (the
// system first reports the old attempt as aborted); as startConnect.
bool restartConnect(SocketHandle socket, const Endpoint& remote);
// The pending error of a socket (SO_ERROR) in Winsock numbering; 0 when
// none. Reading it clears it.
int takePendingError(SocketHandle socket);

// One datagram to the endpoint; the bytes sent, or -1.
long sendTo(SocketHandle socket, const void* data, std::size_t length, const Endpoint& remote);
// One send on a connected socket; the bytes sent, or -1.
long sendBytes(SocketHandle socket, const void* data, std::size_t length);
// One receive on a connected socket; the bytes read, 0 when the peer closed, or -1.
long receiveBytes(SocketHandle socket, void* buffer, std::size_t size);

// Reads (or, with peek, looks at) the next datagram, waiting only on a
// blocking socket: copies at most size bytes, sets fullSize to the
// datagram's whole length and from to its sender (unchanged for a local
// socket); returns the bytes copied, or -1 (10035 when none waits).
using ReceiveFunction = long (*)(SocketHandle socket, void* buffer, std::size_t size, bool peek, Endpoint* from,
                                 std::size_t* fullSize);
// The system's datagram read.
long systemReceive(SocketHandle socket, void* buffer, std::size_t size, bool peek, Endpoint* from,
                   std::size_t* fullSize);
// The datagram read in use: the system's unless a test replaced it.
ReceiveFunction receiveFunction();
// Replaces the datagram read (null restores the system's); returns the previous one.
ReceiveFunction setReceiveFunction(ReceiveFunction function);

// Waits up to ms milliseconds (0 polls, negative waits for ever) until the
// socket is ready for what `wanted` asks (kReadable and/or kWritable);
// returns the ready bits (kFailed included when an error is pending), 0 on
// time-out, -1 on failure.
int waitFor(SocketHandle socket, int wanted, long ms);

// One socket of a `waitForAny` call.
struct WaitEntry
{
    SocketHandle socket = kNoSocket;
    int wanted = 0;
    int ready = 0; // filled by waitForAny
};
// waitFor over several sockets at once (no limit on their number); the
// number of ready sockets, 0 on time-out, -1 on failure.
int waitForAny(std::vector<WaitEntry>& entries, long ms);

// Binds a local datagram socket at the path; false on failure (10048 when
// the path is taken). Paths longer than the system allows fail.
bool bindLocal(SocketHandle socket, const std::string& path);
// Whether a local socket file at the path has no live socket behind it (a
// connection to it is refused); false when it is alive or not a socket.
bool isStaleLocalSocket(const std::string& path);
// Removes a local socket file; false when it is not a socket or cannot be removed.
bool removeLocalSocket(const std::string& path);
// One datagram to the local socket at the path; the bytes sent, or -1.
long sendToLocal(SocketHandle socket, const void* data, std::size_t length, const std::string& path);

// Milliseconds on a clock that never jumps backwards (origin arbitrary).
std::uint64_t tickMilliseconds();
// Pauses the calling thread for about ms milliseconds.
void pauseMilliseconds(long ms);

} // namespace net
} // namespace quv
