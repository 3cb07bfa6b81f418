#pragma once
// QuvClusterMaster: the master's connections to its clients. It starts the
// clients (those on this machine through the local launch, the others by a
// launch packet), connects to each, checks its version, streams the
// forwarded script commands in buffered records, collects the clients'
// messages and holds the synchronised clients at one barrier per frame.
// Main thread only.

#include "bridge/CommandRecord.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClientMessageHandler.h"
#include "cluster/QuvClusterLaunchPacket.h"
#include "cluster/QuvClusterStreamReader.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "events/sockets/QuvBroadCast.h"
#include "events/sockets/QuvMultiCastTCP.h"
#include "events/sockets/QuvReceive.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QuvClusterMaster
{
public:
    // Starts the clients of a launch packet on this machine.
    using LocalLaunch = std::function<void(const QuvClusterLaunchPacket& packet)>;

    // Reads "quv.cluster.master.buffer_flush_size" (default 4096).
    QuvClusterMaster();
    // Sends quit to every client, reports a lost cluster, releases clients
    // waiting at the barrier (abort datagram) and closes everything.
    ~QuvClusterMaster();
    QuvClusterMaster(const QuvClusterMaster&) = delete;
    QuvClusterMaster& operator=(const QuvClusterMaster&) = delete;

    // Where the clients on this machine are started; nothing when unset.
    void setLocalLaunch(LocalLaunch launch) { _localLaunch = std::move(launch); }
    // Starts and connects the clients of the configuration and takes their
    // init records; false after the error lines.
    bool start(const QuvSharedBlockRecord& record, const std::u16string& scriptPath);

    // Appends the record for the clients of the mask; sends the buffer when
    // it is full, when buffering is off or when flush is true. Nothing once lost.
    void sendCommand(const QuvCommandRecord& record, std::uint64_t mask, bool flush);
    // Sends the buffer to every connected client; nothing once lost.
    void flush();
    // The end of the frame: command 326 with the frame number and the count
    // of records since the last one, then a flush.
    void endFrame();
    // Hands every whole message that waits to the handler; how many it handed.
    int receiveClientMessages(QuvClusterClientMessageHandler& handler);
    // The frame barrier over the synchronised clients (all connected ones
    // when `all`); whether every awaited client answered within the limit.
    bool syncFrame(unsigned timeoutMs, bool all);
    // Takes the client out of every mask and closes its connection.
    void dropClient(unsigned index);

    // The bit of the first client of that name (any case); 0 when none.
    std::uint64_t clientMaskByName(const char* name) const;
    // The client's init flags; 0 for an unknown index.
    std::uint32_t clientFlags(unsigned index) const;
    // The client's info record; null for an unknown index.
    const QuvClusterClientInfo* clientInfo(unsigned index) const;
    // The client's name as configured (lower case); empty for an unknown index.
    std::string clientName(unsigned index) const;

    std::uint64_t connectedMask() const { return _connectedMask; }
    // Whether every client runs on this machine (they then share its files).
    bool allClientsLocal() const;
    std::uint64_t syncMask() const { return _syncMask; }
    std::uint64_t observerMask() const { return _observerMask; }
    std::size_t clientCount() const { return _clients.size(); }
    // Whether the cluster was given up after a lost client.
    bool lost() const { return _lost; }
    bool buffering() const { return _buffering; }
    void setBuffering(bool buffering) { _buffering = buffering; }
    const QuvClusterClientInfo& ownInfo() const { return _ownInfo; }
    unsigned frameTimeout() const { return _frameTimeout; }
    unsigned syncTimeout() const { return _syncTimeout; }

private:
    struct Client
    {
        std::uint32_t address = 0; // as the socket layer holds it; 127.0.0.1 for this machine
        std::string name;
        std::uint32_t flags = 0;
        QuvClusterClientInfo info;
        std::uint16_t syncPort = 0;
        QuvClusterStreamReader reader{QuvClusterClientMessage::SIZE, QuvClusterClientMessage::OFFSET_LENGTH};
    };

    bool placeClients(const QuvSharedBlockRecord& record, std::map<std::uint32_t, std::uint64_t>& machines);
    bool launchClients(const QuvSharedBlockRecord& record, const std::u16string& scriptPath,
                       const std::map<std::uint32_t, std::uint64_t>& machines);
    bool openSyncSockets(const std::vector<std::uint32_t>& ownAddresses);
    bool receiveInitRecords();
    // A client found lost: the whole cluster given up (with
    // abortOnLostConnection) or that client dropped with a warning.
    void loseClients(const std::vector<unsigned>& indices);
    void sendSyncDatagram();
    bool readMessages(unsigned index, QuvClusterClientMessageHandler& handler, int& handed);

    std::uint32_t _flags = 0;
    bool _transmitMouse = false;
    bool _buffering = true;
    bool _lost = false;
    bool _allLocal = false;
    std::uint64_t _connectedMask = 0;
    std::uint64_t _syncMask = 0;
    std::uint64_t _observerMask = 0;
    std::uint32_t _recordCount = 0;
    std::size_t _flushSize = 4096;
    unsigned _connectTimeout = 0;
    unsigned _frameTimeout = 0;
    unsigned _syncTimeout = 0;
    std::uint16_t _port = 0;
    QuvClusterClientInfo _ownInfo;
    QuvClusterSyncDatagram _sync;
    std::vector<unsigned char> _sendBuffer;
    std::vector<unsigned char> _chunk;
    std::vector<Client> _clients;
    std::set<std::uint32_t> _clientAddresses;
    QuvMultiCastTCP _connections;
    std::vector<std::unique_ptr<QuvBroadCast>> _syncOut;
    QuvReceive _syncIn;
    LocalLaunch _localLaunch;
};
