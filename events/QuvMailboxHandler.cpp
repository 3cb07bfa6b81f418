#include "events/QuvMailboxHandler.h"

#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "events/QuvMailboxPrefix.h"
#include "platform/net/NetError.h"

#include <osg/Notify>

#include <vector>

using namespace quv::net;

namespace {

bool inboxFailed()
{
    osg::notify(osg::FATAL) << "** ERROR: Failed to create inbox" << std::endl;
    return false;
}

} // namespace

QuvMailboxHandler::~QuvMailboxHandler() { close(); }

bool QuvMailboxHandler::createInbox()
{
    if (hasInbox())
        return true;
    if (!quvmailbox::getLocalMailboxPrefix())
        return false;
    if (!openLocal() || !openNetwork())
    {
        close();
        return inboxFailed();
    }
    return true;
}

bool QuvMailboxHandler::openLocal()
{
    const std::string path = quvmailbox::localInboxPath();
    if (path.empty())
        return false;
    _local = openLocalDatagramSocket();
    if (_local == kNoSocket || !setNonBlocking(_local, true))
        return false;
    if (!bindLocal(_local, path))
    {
        // A file whose socket refuses connections was left by a process
        // that ended; a live one belongs to another engine of this user.
        if (lastError() != kErrorAddressInUse || !isStaleLocalSocket(path) || !removeLocalSocket(path) ||
            !bindLocal(_local, path))
            return false;
    }
    _path = path;
    return true;
}

bool QuvMailboxHandler::openNetwork()
{
    _network = openSocket(SocketKind::Datagram);
    return _network != kNoSocket && setNonBlocking(_network, true) &&
           bindSocket(_network, Endpoint{0, quvmailbox::kInboxPort});
}

void QuvMailboxHandler::close()
{
    closeSocket(_local);
    closeSocket(_network);
    if (!_path.empty())
        removeLocalSocket(_path);
    _path.clear();
}

void QuvMailboxHandler::update()
{
    if (!hasInbox() || !QuvEventManager::get().eventRegistered(MAIL_EVENT))
        return;
    int budget = kMaxMessagesPerFrame;
    if (readFrom(_local, budget))
        readFrom(_network, budget);
}

bool QuvMailboxHandler::readFrom(SocketHandle socket, int& budget)
{
    const ReceiveFunction receive = receiveFunction();
    std::vector<char> message;
    while (budget > 0)
    {
        std::size_t size = 0;
        if (receive(socket, nullptr, 0, true, nullptr, &size) < 0)
        {
            if (isUnderWay(lastError()))
                return true;
            osg::notify(osg::FATAL) << "** ERROR: Failed to check inbox" << std::endl;
            return false;
        }
        message.assign(size + 1, '\0');
        const long got = receive(socket, message.data(), size, false, nullptr, nullptr);
        if (got < 0)
        {
            osg::notify(osg::FATAL) << "** ERROR: Failed to retrieve mailbox message" << std::endl;
            return false;
        }
        message[static_cast<std::size_t>(got)] = '\0';
        --budget;
        QuvEventManager::get().sendEvent(MailboxEvent(message.data()));
    }
    return true;
}
