#pragma once
// ClusterForwarding: how a cluster master hands records to its clients.
//
// On the master every script thread has side registers and an extra-argument
// queue of its own, while a client runs every record it receives on one
// thread. Two master threads that interleave fills with the commands that
// read them would make a client read the other thread's values. So the
// forwarder keeps, for each client, what the client's registers hold, and for
// each script thread what they would hold had that thread been the only one;
// right before a command that reads registers it sends the fill records that
// bring the client's registers to the sending thread's values. A record that
// command 325 queues travels right before the command that takes it. The
// records keep their layout, and all of this happens under one lock, so no
// other thread's record comes in between. A script that runs on one thread
// gets no record added: its fills already left in step.

#include "bridge/CommandRecord.h"

#include <cstdint>
#include <functional>
#include <memory>

class QuvClusterMaster;

namespace QuvPython {

// Hands one record to the clients of the mask; flush sends the buffer at once.
using ClusterSend = std::function<void(const QuvCommandRecord& record, std::uint64_t mask, bool flush)>;

class ClusterForwarder
{
public:
    ClusterForwarder();
    ~ClusterForwarder();
    ClusterForwarder(const ClusterForwarder&) = delete;
    ClusterForwarder& operator=(const ClusterForwarder&) = delete;

    // Forwards a command of the calling script thread to the clients of the
    // mask; `clients` holds the bits of the clients that are connected.
    void forwardScriptCommand(const QuvCommandRecord& record, std::uint64_t mask, bool flush, std::uint64_t clients,
                              const ClusterSend& send);
    // Forwards a record the engine made (a transform the clients repeat): it
    // goes as it is, and what it stores is what the clients' registers hold.
    void forwardEngineRecord(const QuvCommandRecord& record, std::uint64_t mask, bool flush, std::uint64_t clients,
                             const ClusterSend& send);
    // Forgets what clients and threads hold, as for clients that just joined.
    void reset();

private:
    struct State;
    std::unique_ptr<State> _state;
};

// The forwarder of this process's cluster master.
ClusterForwarder& MasterForwarder();

// The master forwarder's two ways, into the master's send buffer for its
// connected clients.
void ForwardScriptCommand(QuvClusterMaster& master, const QuvCommandRecord& record, std::uint64_t mask, bool flush);
void ForwardEngineRecord(QuvClusterMaster& master, const QuvCommandRecord& record, std::uint64_t mask);

} // namespace QuvPython
