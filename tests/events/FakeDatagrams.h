#pragma once
// Datagrams that wait for the engine's receivers without a network: while an
// object of this class lives, platform/net's datagram read serves them, by
// the local port a socket is bound to (network ports) or to every local
// socket (mailbox inboxes). Sockets without anything queued read as empty.

#include "platform/net/Net.h"
#include "platform/net/NetError.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>

namespace quvtest {

class FakeDatagrams
{
public:
    struct Datagram
    {
        std::string bytes;
        std::uint32_t sender;
    };

    FakeDatagrams() : _previous(quv::net::setReceiveFunction(&receive)) { current() = this; }
    ~FakeDatagrams()
    {
        quv::net::setReceiveFunction(_previous);
        current() = nullptr;
    }
    FakeDatagrams(const FakeDatagrams&) = delete;
    FakeDatagrams& operator=(const FakeDatagrams&) = delete;

    // Queues a datagram for the socket bound to the port.
    void toPort(unsigned short port, const std::string& bytes, std::uint32_t sender)
    {
        std::lock_guard<std::mutex> guard(_lock);
        _byPort[port].push_back(Datagram{bytes, sender});
    }
    // Queues a message for the local inbox.
    void toLocal(const std::string& bytes)
    {
        std::lock_guard<std::mutex> guard(_lock);
        _local.push_back(Datagram{bytes, 0});
    }

private:
    static FakeDatagrams*& current()
    {
        static FakeDatagrams* instance = nullptr;
        return instance;
    }

    // The queue of the socket; null when nothing is queued for it.
    std::deque<Datagram>* queueOf(quv::net::SocketHandle socket)
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return nullptr;
        if (address.ss_family == AF_UNIX)
            return &_local;
        quv::net::Endpoint bound;
        if (!quv::net::localEndpoint(socket, bound))
            return nullptr;
        auto it = _byPort.find(bound.port);
        return it == _byPort.end() ? nullptr : &it->second;
    }

    static long receive(quv::net::SocketHandle socket, void* buffer, std::size_t size, bool peek,
                        quv::net::Endpoint* from, std::size_t* fullSize)
    {
        FakeDatagrams* self = current();
        std::lock_guard<std::mutex> guard(self->_lock);
        std::deque<Datagram>* queue = self->queueOf(socket);
        if (!queue || queue->empty())
        {
            quv::net::setLastError(quv::net::kErrorWouldBlock);
            return -1;
        }
        const Datagram& next = queue->front();
        const std::size_t copied = next.bytes.size() < size ? next.bytes.size() : size;
        if (copied > 0)
            std::memcpy(buffer, next.bytes.data(), copied);
        if (fullSize)
            *fullSize = next.bytes.size();
        if (from)
            *from = quv::net::Endpoint{next.sender, 40000};
        if (!peek)
            queue->pop_front();
        return static_cast<long>(copied);
    }

    quv::net::ReceiveFunction _previous;
    std::mutex _lock;
    std::map<unsigned short, std::deque<Datagram>> _byPort;
    std::deque<Datagram> _local;
};

// Runs the frames and returns how many events each one added to the count.
inline std::vector<std::size_t> eventsPerFrame(int frames, const std::function<void()>& frame,
                                               const std::function<std::size_t()>& count)
{
    std::vector<std::size_t> added;
    for (int i = 0; i < frames; ++i)
    {
        const std::size_t before = count();
        frame();
        added.push_back(count() - before);
    }
    return added;
}

} // namespace quvtest
