#pragma once
// QuvMailboxHandler: the local inbox that MAIL_EVENT handlers listen to. One
// instance at most, made by the first MAIL_EVENT registration whose inbox
// opens, and held by the engine until it ends.
//
// The inbox is two sockets: a local datagram socket named after the inbox
// in this user's runtime folder (so a second engine process of the user
// cannot open one), and UDP port 4951 on every address for other machines.
// The frame's network task polls both (`update`); each message becomes one
// MAIL_EVENT. Main thread only.

#include "core/Referenced.h"
#include "platform/net/Net.h"

#include <string>

class QuvMailboxHandler : public quv::Referenced
{
public:
    // At most this many messages are delivered in one frame; the rest wait
    // for the next frame, in arrival order.
    static constexpr int kMaxMessagesPerFrame = 1024;

    QuvMailboxHandler() = default;
    // Closes the inbox and removes its socket file.
    ~QuvMailboxHandler() override;
    QuvMailboxHandler(const QuvMailboxHandler&) = delete;
    QuvMailboxHandler& operator=(const QuvMailboxHandler&) = delete;

    // Opens the inbox; true at once when it is open. False without the local
    // prefix, and with "** ERROR: Failed to create inbox" when another live
    // inbox holds the name or the port cannot be bound. A socket file left
    // by a process that ended is replaced.
    bool createInbox();
    // Whether the inbox is open.
    bool hasInbox() const { return _local != quv::net::kNoSocket; }
    // The local socket's path; empty while the inbox is closed.
    const std::string& getPath() const { return _path; }
    // Delivers waiting messages, oldest first, local ones before those from
    // the network, at most kMaxMessagesPerFrame, while MAIL_EVENT has
    // handlers (else they wait). A failing read logs "** ERROR: Failed to
    // check inbox" or "** ERROR: Failed to retrieve mailbox message" and
    // leaves the rest for the next frame.
    void update();

private:
    // Binds the local socket, replacing a stale socket file; false on failure.
    bool openLocal();
    // Binds the network socket; false on failure.
    bool openNetwork();
    // Closes both sockets and removes the file this inbox bound.
    void close();
    // Delivers from one socket while the budget lasts; false after a failure.
    bool readFrom(quv::net::SocketHandle socket, int& budget);

    quv::net::SocketHandle _local = quv::net::kNoSocket;
    quv::net::SocketHandle _network = quv::net::kNoSocket;
    std::string _path;
};
