#include "platform/ipc/Pipe.h"

#include "platform/ipc/RuntimePath.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quv {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point until)
{
    // Rounded up: a wait cut short by a fraction of a millisecond would end before its time-out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string pipeBaseName(const std::string& base)
{
    std::string safe;
    for (std::size_t i = 0; i < base.size(); ++i)
    {
        if (base[i] == '.' && i + 1 < base.size() && base[i + 1] == '.')
        {
            safe += '_';
            ++i;
        }
        else
            safe += (base[i] == '/' || base[i] == '\\') ? '_' : base[i];
    }
    return safe.empty() ? "_" : safe;
}

bool makeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsThisUser(int fd)
{
    struct ucred credentials;
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int listenAt(const std::string& path)
{
    sockaddr_un address;
    if (!makeAddress(path, address))
        return -1;
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 1) != 0)
        closeFd(fd);
    return fd;
}

// 1: fd ready; 0: timed out; -1: cancelled or failed.
int waitReady(int fd, short events, int cancelFd, int timeoutMs)
{
    pollfd waits[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    for (;;)
    {
        const int result = ::poll(waits, 2, timeoutMs);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 || (waits[1].revents & POLLIN))
            return -1;
        return result == 0 ? 0 : 1;
    }
}

} // namespace

Pipe::Pipe()
    : _connected(false), _isClient(true), _cancelFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), _readFd(-1),
      _writeFd(-1)
{
}

Pipe::~Pipe()
{
    close();
    closeFd(_cancelFd);
}

std::string Pipe::endpointPath(const std::string& base, const char* suffix)
{
    const std::string folder = ipc::privateRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + pipeBaseName(base) + suffix;
}

void Pipe::clearCancel()
{
    std::uint64_t value;
    while (::read(_cancelFd, &value, sizeof(value)) > 0)
    {
    }
}

bool Pipe::open(bool asClient, const std::string& base, int timeoutMs, int /*bufferSize*/)
{
    close();
    clearCancel();
    _isClient = asClient;
    const std::string readPath = endpointPath(base, "_read");
    const std::string writePath = endpointPath(base, "_write");
    sockaddr_un address;
    if (_cancelFd < 0 || !makeAddress(readPath, address) || !makeAddress(writePath, address))
        return false;
    const bool opened = asClient ? openClient(readPath, writePath, timeoutMs) : openServer(readPath, writePath, timeoutMs);
    if (!opened)
    {
        close();
        return false;
    }
    _connected.store(true, std::memory_order_release);
    return true;
}

bool Pipe::adopt(int readFd, int writeFd)
{
    close();
    clearCancel();
    if (readFd < 0 || writeFd < 0 || _cancelFd < 0)
        return false;
    _readFd = readFd;
    _writeFd = writeFd;
    _connected.store(true, std::memory_order_release);
    return true;
}

bool Pipe::openServer(const std::string& readPath, const std::string& writePath, int timeoutMs)
{
    int listeners[2] = {listenAt(readPath), listenAt(writePath)};
    if (listeners[0] >= 0)
        _madeReadPath = readPath;
    if (listeners[1] >= 0)
        _madeWritePath = writePath;
    int* accepted[2] = {&_readFd, &_writeFd};
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (int i = 0; i < 2 && listeners[0] >= 0 && listeners[1] >= 0; ++i)
    {
        while (*accepted[i] < 0)
        {
            if (waitReady(listeners[i], POLLIN, _cancelFd, millisecondsLeft(until)) != 1)
                break;
            int peer = ::accept4(listeners[i], nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0 && !peerIsThisUser(peer))
                closeFd(peer);
            *accepted[i] = peer;
        }
    }
    closeFd(listeners[0]);
    closeFd(listeners[1]);
    // Both peers are in: nobody else may reach the endpoints.
    ::unlink(readPath.c_str());
    ::unlink(writePath.c_str());
    _madeReadPath.clear();
    _madeWritePath.clear();
    return _readFd >= 0 && _writeFd >= 0;
}

bool Pipe::openClient(const std::string& readPath, const std::string& writePath, int timeoutMs)
{
    // The server reads from "_read": this side writes there.
    const std::string* paths[2] = {&readPath, &writePath};
    int* ends[2] = {&_writeFd, &_readFd};
    for (int i = 0; i < 2; ++i)
    {
        sockaddr_un address;
        makeAddress(*paths[i], address);
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        int retryMs = 10;
        for (;;)
        {
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            {
                if (!peerIsThisUser(fd))
                {
                    closeFd(fd);
                    return false;
                }
                *ends[i] = fd;
                break;
            }
            closeFd(fd);
            const int left = millisecondsLeft(until);
            if (left == 0)
                return false;
            if (waitReady(-1, 0, _cancelFd, std::min(retryMs, left)) != 0)
                return false;
            retryMs = std::min(retryMs * 2, 500);
        }
    }
    return true;
}

bool Pipe::readExact(void* buffer, std::size_t n, int timeoutMs)
{
    return transfer(true, static_cast<char*>(buffer), n, timeoutMs, -1);
}

bool Pipe::writeExact(const void* data, std::size_t n, int timeoutMs)
{
    return transfer(false, static_cast<char*>(const_cast<void*>(data)), n, timeoutMs, -1);
}

bool Pipe::writeExactWithin(const void* data, std::size_t n, int limitMs)
{
    return transfer(false, static_cast<char*>(const_cast<void*>(data)), n, limitMs, std::max(limitMs, 0));
}

bool Pipe::transfer(bool reading, char* bytes, std::size_t n, int stepMs, int limitMs)
{
    const int fd = reading ? _readFd : _writeFd;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
    std::size_t sum = 0;
    while (isConnected() && sum < n)
    {
        const ssize_t moved = reading ? ::recv(fd, bytes + sum, n - sum, MSG_DONTWAIT)
                                      : ::send(fd, bytes + sum, n - sum, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (moved > 0)
        {
            sum += static_cast<std::size_t>(moved);
            continue;
        }
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        {
            _connected.store(false, std::memory_order_release);
            return false;
        }
        const int waitMs = limitMs >= 0 ? millisecondsLeft(until) : stepMs;
        const int ready = waitReady(fd, reading ? POLLIN : POLLOUT, _cancelFd, waitMs);
        if (ready < 0)
            return false;
        if (ready == 0 && limitMs >= 0)
        {
            hangUp();
            return false;
        }
    }
    return sum == n;
}

void Pipe::cancel()
{
    _connected.store(false, std::memory_order_release);
    const std::uint64_t one = 1;
    if (_cancelFd >= 0)
        (void)!::write(_cancelFd, &one, sizeof(one));
}

void Pipe::hangUp()
{
    cancel();
    if (_readFd >= 0)
        ::shutdown(_readFd, SHUT_RDWR);
    if (_writeFd >= 0 && _writeFd != _readFd)
        ::shutdown(_writeFd, SHUT_RDWR);
}

void Pipe::close()
{
    cancel();
    if (_writeFd == _readFd)
        _writeFd = -1;
    closeFd(_readFd);
    closeFd(_writeFd);
    if (!_madeReadPath.empty())
        ::unlink(_madeReadPath.c_str());
    if (!_madeWritePath.empty())
        ::unlink(_madeWritePath.c_str());
    _madeReadPath.clear();
    _madeWritePath.clear();
}

} // namespace quv
