#include "platform/net/Net.h"

#include "platform/net/NetError.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quv {
namespace net {

namespace {

std::atomic<ReceiveFunction> g_receive{&systemReceive};

sockaddr_in toSockaddr(const Endpoint& endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = endpoint.address;
    return address;
}

Endpoint fromSockaddr(const sockaddr_in& address)
{
    Endpoint endpoint;
    endpoint.address = address.sin_addr.s_addr;
    endpoint.port = ntohs(address.sin_port);
    return endpoint;
}

// A local socket address for the path; false (10063) when the path does not fit.
bool toLocalAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
    {
        setLastError(errorFromErrno(ENAMETOOLONG));
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool isSocketFile(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The IPv4 address getsockname or getpeername gives; false for another family.
bool readEndpoint(int (*read)(int, sockaddr*, socklen_t*), SocketHandle socket, Endpoint& endpoint)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (read(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        takeErrno();
        return false;
    }
    if (address.sin_family != AF_INET)
    {
        setLastError(errorFromErrno(EAFNOSUPPORT));
        return false;
    }
    endpoint = fromSockaddr(address);
    return true;
}

short pollEvents(int wanted)
{
    short events = 0;
    if (wanted & kReadable)
        events |= POLLIN;
    if (wanted & kWritable)
        events |= POLLOUT;
    return events;
}

int readyBits(short revents)
{
    int ready = 0;
    if (revents & POLLIN)
        ready |= kReadable;
    if (revents & POLLOUT)
        ready |= kWritable;
    if (revents & (POLLERR | POLLHUP | POLLNVAL))
        ready |= kFailed;
    return ready;
}

// poll with a time-out that may be longer than an int holds; EINTR waits again.
int pollFor(pollfd* entries, std::size_t count, long ms)
{
    const int timeout = ms < 0 ? -1 : (ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms));
    for (;;)
    {
        const int result = ::poll(entries, count, timeout);
        if (result >= 0)
            return result;
        if (errno != EINTR)
        {
            takeErrno();
            return -1;
        }
    }
}

bool optionLevelAndName(SocketOption option, int& level, int& name)
{
    switch (option)
    {
    case SocketOption::ReuseAddress: level = SOL_SOCKET; name = SO_REUSEADDR; return true;
    case SocketOption::Broadcast: level = SOL_SOCKET; name = SO_BROADCAST; return true;
    case SocketOption::NoDelay: level = IPPROTO_TCP; name = TCP_NODELAY; return true;
    case SocketOption::Error: level = SOL_SOCKET; name = SO_ERROR; return true;
    }
    return false;
}

} // namespace

SocketHandle openSocket(SocketKind kind)
{
    const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (socket < 0)
        takeErrno();
    return socket < 0 ? kNoSocket : socket;
}

SocketHandle openLocalDatagramSocket()
{
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        takeErrno();
    return socket < 0 ? kNoSocket : socket;
}

void closeSocket(SocketHandle& socket)
{
    if (socket == kNoSocket)
        return;
    ::close(socket);
    socket = kNoSocket;
}

SocketHandle duplicateSocket(SocketHandle socket)
{
    if (socket == kNoSocket)
        return kNoSocket;
    const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        takeErrno();
    return copy < 0 ? kNoSocket : copy;
}

bool setNonBlocking(SocketHandle socket, bool nonBlocking)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0)
    {
        takeErrno();
        return false;
    }
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (wanted != flags && ::fcntl(socket, F_SETFL, wanted) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

bool setOption(SocketHandle socket, SocketOption option, int value)
{
    int level = 0, name = 0;
    if (option == SocketOption::Error || !optionLevelAndName(option, level, name))
    {
        setLastError(errorFromErrno(ENOPROTOOPT));
        return false;
    }
    if (::setsockopt(socket, level, name, &value, sizeof(value)) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

bool getOption(SocketHandle socket, SocketOption option, int& value)
{
    int level = 0, name = 0;
    if (!optionLevelAndName(option, level, name))
        return false;
    int read = 0;
    socklen_t length = sizeof(read);
    if (::getsockopt(socket, level, name, &read, &length) != 0)
    {
        takeErrno();
        return false;
    }
    value = read;
    return true;
}

bool setDontLinger(SocketHandle socket)
{
    linger off{};
    if (::setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof(off)) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

bool bindSocket(SocketHandle socket, const Endpoint& local)
{
    const sockaddr_in address = toSockaddr(local);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

bool localEndpoint(SocketHandle socket, Endpoint& local) { return readEndpoint(&::getsockname, socket, local); }

bool peerEndpoint(SocketHandle socket, Endpoint& peer) { return readEndpoint(&::getpeername, socket, peer); }

bool listenSocket(SocketHandle socket, int backlog)
{
    if (::listen(socket, backlog) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

SocketHandle acceptConnection(SocketHandle listener, Endpoint& peer)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const int socket = ::accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (socket < 0)
    {
        takeErrno();
        return kNoSocket;
    }
    peer = fromSockaddr(address);
    return socket;
}

bool startConnect(SocketHandle socket, const Endpoint& remote)
{
    const sockaddr_in address = toSockaddr(remote);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return true;
    // A connection that completed between two calls.
    if (errno == EISCONN)
        return true;
    takeErrno();
    return false;
}

bool restartConnect(SocketHandle socket, const Endpoint& remote)
{
    // The first connect after a failed attempt only resets the socket to
    // unconnected (ECONNABORTED); the second starts the new attempt.
    if (startConnect(socket, remote))
        return true;
    if (lastError() != errorFromErrno(ECONNABORTED))
        return false;
    return startConnect(socket, remote);
}

int takePendingError(SocketHandle socket)
{
    int pending = 0;
    if (!getOption(socket, SocketOption::Error, pending))
        return lastError();
    return errorFromErrno(pending);
}

long sendTo(SocketHandle socket, const void* data, std::size_t length, const Endpoint& remote)
{
    const sockaddr_in address = toSockaddr(remote);
    const ssize_t sent =
        ::sendto(socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (sent < 0)
        takeErrno();
    return static_cast<long>(sent);
}

long sendBytes(SocketHandle socket, const void* data, std::size_t length)
{
    const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
    if (sent < 0)
        takeErrno();
    return static_cast<long>(sent);
}

long receiveBytes(SocketHandle socket, void* buffer, std::size_t size)
{
    const ssize_t got = ::recv(socket, buffer, size, 0);
    if (got < 0)
        takeErrno();
    return static_cast<long>(got);
}

long systemReceive(SocketHandle socket, void* buffer, std::size_t size, bool peek, Endpoint* from,
                   std::size_t* fullSize)
{
    sockaddr_storage address{};
    iovec part{buffer, size};
    msghdr message{};
    message.msg_name = &address;
    message.msg_namelen = sizeof(address);
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // MSG_TRUNC makes the result the datagram's whole length even when the
    // buffer took less of it.
    const int flags = MSG_TRUNC | (peek ? MSG_PEEK : 0);
    const ssize_t whole = ::recvmsg(socket, &message, flags);
    if (whole < 0)
    {
        takeErrno();
        return -1;
    }
    if (fullSize)
        *fullSize = static_cast<std::size_t>(whole);
    if (from && address.ss_family == AF_INET)
        *from = fromSockaddr(*reinterpret_cast<const sockaddr_in*>(&address));
    return static_cast<long>(static_cast<std::size_t>(whole) < size ? whole : static_cast<ssize_t>(size));
}

ReceiveFunction receiveFunction() { return g_receive.load(); }

ReceiveFunction setReceiveFunction(ReceiveFunction function)
{
    return g_receive.exchange(function ? function : &systemReceive);
}

int waitFor(SocketHandle socket, int wanted, long ms)
{
    pollfd entry{socket, pollEvents(wanted), 0};
    const int result = pollFor(&entry, 1, ms);
    if (result <= 0)
        return result;
    return readyBits(entry.revents);
}

int waitForAny(std::vector<WaitEntry>& entries, long ms)
{
    std::vector<pollfd> polled;
    polled.reserve(entries.size());
    for (const WaitEntry& entry : entries)
        polled.push_back(pollfd{entry.socket, pollEvents(entry.wanted), 0});
    const int result = pollFor(polled.data(), polled.size(), ms);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].ready = result > 0 ? readyBits(polled[i].revents) : 0;
    return result;
}

bool bindLocal(SocketHandle socket, const std::string& path)
{
    sockaddr_un address;
    if (!toLocalAddress(path, address))
        return false;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

bool isStaleLocalSocket(const std::string& path)
{
    sockaddr_un address;
    if (!isSocketFile(path) || !toLocalAddress(path, address))
        return false;
    int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

bool removeLocalSocket(const std::string& path)
{
    if (!isSocketFile(path))
        return false;
    if (::unlink(path.c_str()) != 0)
    {
        takeErrno();
        return false;
    }
    return true;
}

long sendToLocal(SocketHandle socket, const void* data, std::size_t length, const std::string& path)
{
    sockaddr_un address;
    if (!toLocalAddress(path, address))
        return -1;
    // Never waits: a full inbox fails the send instead of holding the caller.
    const ssize_t sent = ::sendto(socket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (sent < 0)
        takeErrno();
    return static_cast<long>(sent);
}

std::uint64_t tickMilliseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void pauseMilliseconds(long ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace net
} // namespace quv
