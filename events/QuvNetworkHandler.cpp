#include "events/QuvNetworkHandler.h"

#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "events/sockets/QuvReceive.h"
#include "platform/net/NetError.h"

#include <osg/Notify>

#include <string>

QuvNetworkHandler::QuvNetworkHandler(int bufferSize)
{
    const int size = bufferSize < 0 ? 0 : bufferSize;
    osg::notify(osg::INFO) << "** INFO: Allocating network buffer of size " << size << std::endl;
    // One byte more than asked, never handed to a read, so an empty buffer
    // still has an address.
    _buffer.resize(static_cast<std::size_t>(size) + 1);
}

QuvNetworkHandler::~QuvNetworkHandler() = default;

bool QuvNetworkHandler::listenPort(int port)
{
    if (_ports.count(port))
        return true;
    QuvSocket::InitWinSock();
    auto receiver = std::make_unique<QuvReceive>();
    receiver->setPort(static_cast<unsigned short>(port));
    receiver->setBlock(false);
    receiver->setBuffer(_buffer.data(), static_cast<unsigned>(_buffer.size() - 1));
    if (!receiver->init())
        return false;
    _ports[port] = std::move(receiver);
    return true;
}

bool QuvNetworkHandler::closePort(int port) { return _ports.erase(port) != 0; }

std::set<int> QuvNetworkHandler::getPorts() const
{
    std::set<int> ports;
    for (const auto& entry : _ports)
        ports.insert(entry.first);
    return ports;
}

void QuvNetworkHandler::update()
{
    if (_ports.empty() || !QuvEventManager::get().eventRegistered(NETWORK_EVENT))
        return;
    // A handler may open or close ports while its event is delivered: walk
    // the ports that were open when the frame's read began.
    for (int port : getPorts())
        readPort(port);
}

void QuvNetworkHandler::readPort(int port)
{
    for (int read = 0; read < kMaxDatagramsPerFrame; ++read)
    {
        auto it = _ports.find(port);
        if (it == _ports.end())
            return;
        QuvReceive& receiver = *it->second;
        const int bytes = receiver.receive();
        if (bytes > 0)
        {
            const std::string sender = QuvSocket::GetAddressString(receiver.getRecvAddress());
            QuvEventManager::get().sendEvent(NetworkEvent(_buffer.data(), sender.c_str(), bytes, port));
            continue;
        }
        if (bytes < 0 && QuvSocket::GetLastError() == quv::net::kErrorMessageSize)
        {
            osg::notify(osg::WARN) << "** WARNING: Dropped network message larger than the receive buffer ("
                                   << receiver.getDroppedSize() << " bytes, port " << port << ")" << std::endl;
            continue;
        }
        return;
    }
}
