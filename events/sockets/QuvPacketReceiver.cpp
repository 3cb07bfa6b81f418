#include "events/sockets/QuvPacketReceiver.h"

#include "events/sockets/QuvSocket.h"

#include <osg/ref_ptr>

#include <cstdio>
#include <system_error>

namespace {

constexpr unsigned kBufferSize = 65536;
constexpr long kWaitMs = 1000;

// The receivers by port. Used without a lock: it belongs to the one thread
// that registers and removes handlers.
std::map<short, osg::ref_ptr<QuvPacketReceiver>>& receivers()
{
    static std::map<short, osg::ref_ptr<QuvPacketReceiver>> byPort;
    return byPort;
}

} // namespace

QuvPacketReceiver::QuvPacketReceiver() : _buffer(kBufferSize) {}

QuvPacketReceiver::~QuvPacketReceiver() { stop(); }

bool QuvPacketReceiver::start(short port)
{
    stop();
    _receiver.setPort(static_cast<unsigned short>(port));
    _receiver.setBlock(false);
    _receiver.setBuffer(_buffer.data(), kBufferSize);
    if (!_receiver.init())
    {
        std::fprintf(stderr, "** ERROR: Failed to initialize socket on port %d\n", port);
        std::fflush(stderr);
        return false;
    }
    _running = true;
    try
    {
        _thread = std::thread(&QuvPacketReceiver::run, this);
    }
    catch (const std::system_error&)
    {
        _running = false;
        _receiver.close();
        return false;
    }
    return true;
}

void QuvPacketReceiver::stop()
{
    if (_thread.joinable())
    {
        _running = false;
        _thread.join();
    }
    _receiver.close();
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _handlers.clear();
}

bool QuvPacketReceiver::addHandler(std::uint32_t sender, QuvPacketHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (_handlers.count(sender))
    {
        std::fprintf(stderr, "** ERROR: Cannot connect to server '%s' more than once.\n",
                     QuvSocket::GetAddressString(sender).c_str());
        std::fflush(stderr);
        return false;
    }
    _handlers[sender] = handler;
    return true;
}

bool QuvPacketReceiver::removeHandler(QuvPacketHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(_lock);
    bool removed = false;
    for (auto it = _handlers.begin(); it != _handlers.end();)
    {
        if (it->second == handler)
        {
            it = _handlers.erase(it);
            removed = true;
        }
        else
            ++it;
    }
    return removed && _handlers.empty();
}

void QuvPacketReceiver::run()
{
    while (_running)
    {
        if (!_receiver.canReceive(kWaitMs))
            continue;
        const int length = _receiver.receive();
        if (length > 0)
            deliver(length);
    }
}

void QuvPacketReceiver::deliver(int length)
{
    std::lock_guard<std::recursive_mutex> guard(_lock);
    auto it = _handlers.find(_receiver.getRecvAddress());
    if (it == _handlers.end())
        return;
    QuvPacket packet{_receiver.getPort(), length, _receiver.getRecvAddress(), _buffer.data()};
    it->second->handlePacket(&packet);
}

bool QuvSocket::addPacketHandler(std::uint32_t sender, short port, QuvPacketHandler* handler)
{
    auto& byPort = receivers();
    auto it = byPort.find(port);
    if (it == byPort.end())
    {
        osg::ref_ptr<QuvPacketReceiver> receiver = new QuvPacketReceiver;
        if (!receiver->start(port))
            return false;
        it = byPort.emplace(port, receiver).first;
    }
    return it->second->addHandler(sender, handler);
}

void QuvSocket::removePacketHandler(QuvPacketHandler* handler)
{
    auto& byPort = receivers();
    for (auto it = byPort.begin(); it != byPort.end();)
    {
        if (it->second->removeHandler(handler))
        {
            it->second->stop();
            it = byPort.erase(it);
        }
        else
            ++it;
    }
}
