#pragma once
// QuvNetwork: a network sender (object type 10): one UDP socket aimed at one
// host or at the broadcast address, sending to "quv.network.port" unless its
// port is changed. Network senders live in the engine's one process-wide
// table, not in a context.

#include "core/Object.h"
#include "events/sockets/QuvBroadCast.h"

class QuvNetwork : public quv::Object
{
public:
    // A closed, non-blocking sender aimed at the port.
    explicit QuvNetwork(unsigned short port);
    // Closes the sender.
    ~QuvNetwork() override;

    int GetObjectType() const override { return 10; }

    // Aims at the host (null: the broadcast address 255.255.255.255, with
    // broadcast permission; broadcast true also permits it for a host) and
    // opens the socket. False when the host is unknown or the socket cannot
    // be made (after the socket's own line).
    bool open(const char* host, bool broadcast);
    // One datagram; a failure logs "** ERROR: Failed to send network message
    // (<error name>)" at level error.
    void send(const char* data, unsigned length);
    // The port of later sends.
    void setPort(unsigned short port) { _sender.setPort(port); }
    // The sender's socket, for inspection.
    const QuvBroadCast& getSender() const { return _sender; }

private:
    QuvBroadCast _sender;
};
