#pragma once
// QuvMailbox: a mailbox (object type 11): the outbox to one target
// machine's inbox. Every message it sends is this computer's prefix
// ("<computer name>\") followed by the text, as one datagram. Mailboxes live
// in the engine's one process-wide table, not in a context.
//
// Targets: "." or this computer's name reach the local inbox of this user;
// "*" is a UDP broadcast to every inbox's port; any other host name or
// dotted address, a UDP datagram to that machine's inbox port. A target is
// never turned into a path.

#include "core/Object.h"
#include "platform/net/Net.h"

#include <string>

class QuvMailbox : public quv::Object
{
public:
    QuvMailbox() = default;
    // Closes the outbox.
    ~QuvMailbox() override;
    QuvMailbox(const QuvMailbox&) = delete;
    QuvMailbox& operator=(const QuvMailbox&) = delete;

    int GetObjectType() const override { return 11; }

    // Opens the outbox to the target. False without the local prefix, and
    // with "** ERROR: Failed to create outbox" for a target that is empty or
    // holds '/', '\', "..", white space or control characters, an unknown
    // host, or a socket that cannot be made.
    bool createOutbox(const char* target);
    // Sends prefix + text (null counts as empty) as one message, never
    // waiting; "** ERROR: Failed to send mailbox message" when it cannot
    // (no outbox, no inbox at the target, a full inbox).
    bool send(const char* text);
    // The socket of the outbox, kNoSocket while none is open (for inspection).
    quv::net::SocketHandle getHandle() const { return _outbox; }

private:
    // Whether the target names this computer.
    static bool isLocalTarget(const std::string& target);

    quv::net::SocketHandle _outbox = quv::net::kNoSocket;
    bool _local = false;
    std::string _localPath;
    quv::net::Endpoint _remote;
};
