#include "events/QuvMailbox.h"

#include "events/QuvMailboxPrefix.h"
#include "events/sockets/QuvSocket.h"
#include "platform/net/NetNames.h"

#include <osg/Notify>

#include <cctype>

using namespace quv::net;

namespace {

// A target picks a machine; it may never steer where anything is written.
bool isSafeTarget(const std::string& target)
{
    if (target.empty() || target.find("..") != std::string::npos)
        return false;
    for (unsigned char c : target)
        if (c == '/' || c == '\\' || std::isspace(c) || std::iscntrl(c))
            return false;
    return true;
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool outboxFailed()
{
    osg::notify(osg::FATAL) << "** ERROR: Failed to create outbox" << std::endl;
    return false;
}

} // namespace

QuvMailbox::~QuvMailbox() { closeSocket(_outbox); }

bool QuvMailbox::isLocalTarget(const std::string& target)
{
    return target == "." || sameNameIgnoringCase(target, computerName());
}

bool QuvMailbox::createOutbox(const char* target)
{
    if (!quvmailbox::getLocalMailboxPrefix())
        return false;
    closeSocket(_outbox);
    const std::string name = target ? target : "";
    if (!isSafeTarget(name))
        return outboxFailed();
    _local = isLocalTarget(name);
    if (_local)
    {
        _localPath = quvmailbox::localInboxPath();
        if (_localPath.empty())
            return outboxFailed();
        _outbox = openLocalDatagramSocket();
        return _outbox != kNoSocket || outboxFailed();
    }
    const bool broadcast = name == "*";
    const std::uint32_t address = broadcast ? kBroadcastAddress : QuvSocket::GetAddressFromName(name.c_str());
    if (address == 0)
        return outboxFailed();
    _remote = Endpoint{address, quvmailbox::kInboxPort};
    _outbox = openSocket(SocketKind::Datagram);
    if (_outbox == kNoSocket || !setNonBlocking(_outbox, true) ||
        (broadcast && !setOption(_outbox, SocketOption::Broadcast, 1)))
    {
        closeSocket(_outbox);
        return outboxFailed();
    }
    return true;
}

bool QuvMailbox::send(const char* text)
{
    const std::string message = quvmailbox::localMailboxPrefix() + (text ? text : "");
    long sent = -1;
    if (_outbox != kNoSocket)
        sent = _local ? sendToLocal(_outbox, message.data(), message.size(), _localPath)
                      : sendTo(_outbox, message.data(), message.size(), _remote);
    if (sent >= 0)
        return true;
    osg::notify(osg::FATAL) << "** ERROR: Failed to send mailbox message" << std::endl;
    return false;
}
