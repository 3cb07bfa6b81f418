#pragma once
// QuvClusterClient: the network side of a cluster client. It waits for its
// master's connection, announces itself, hands out the command records
// addressed to it, answers the frame barrier and sends its messages back.
// Once the master is lost it hands out one quit record and nothing more.
// Main thread only; every wait is bounded.

#include "bridge/CommandRecord.h"
#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterStreamReader.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "events/sockets/QuvBroadCast.h"
#include "events/sockets/QuvReceive.h"
#include "events/sockets/QuvSocketTCP.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QuvClusterClient
{
public:
    QuvClusterClient();
    // Sends an abort datagram (a master waiting at the barrier stops) and
    // closes the sockets.
    ~QuvClusterClient();
    QuvClusterClient(const QuvClusterClient&) = delete;
    QuvClusterClient& operator=(const QuvClusterClient&) = delete;

    // Takes the configuration, accepts the master's connection (only from the
    // configured master address), opens the sync sockets and sends the init
    // record; false after an error line.
    bool start(const QuvSharedBlockRecord& record);
    // The next record addressed to this client, waiting up to the limit (0
    // polls); false on a time-out (a partly received record is kept) or once
    // the master is lost and its quit record was handed out. The record's
    // message stays valid until the next call.
    bool nextCommand(QuvCommandRecord& record, unsigned timeoutMs);
    // Whether received bytes wait that no record was taken from yet.
    bool hasBufferedBytes() const { return _reader.pending() > 0; }
    // The frame barrier: tells the master this frame is done and waits for
    // its release; false on a time-out, an abort or when lost.
    bool syncFrame(unsigned timeoutMs);
    // Sends one message at once; nothing when lost.
    void sendMessage(const QuvClusterClientMessage& message, const unsigned char* payload, std::size_t payloadSize);
    // The end-of-frame check of a 326 record: its count against the records
    // read since the last one; a mismatch prints "Sent %d  : Received %d".
    void checkCommandCount(const QuvCommandRecord& endOfFrame);

    // Whether the connection to the master is gone.
    bool lost() const { return _lost; }
    std::uint32_t index() const { return _index; }
    // This client's bit in the masters' masks.
    std::uint64_t ownBit() const { return std::uint64_t(2) << _index; }
    unsigned connectTimeout() const { return _connectTimeout; }
    unsigned frameTimeout() const { return _frameTimeout; }
    unsigned syncTimeout() const { return _syncTimeout; }

private:
    // Reads from the connection until a whole record waits or the limit
    // passes; false on a time-out or a loss.
    bool receiveRecord(unsigned timeoutMs);
    void loseMaster(const std::string& line);
    void takeTimeouts(const QuvSharedBlockRecord& record);
    bool openSyncSockets(const QuvSharedBlockRecord& record, std::uint16_t masterSyncPort, std::uint16_t clientSyncPort);
    bool sendInit(const QuvSharedBlockRecord& record);

    std::uint32_t _index = 0;
    std::uint32_t _flags = 0;
    std::uint32_t _receivedCount = 0;
    unsigned _connectTimeout = 0;
    unsigned _frameTimeout = 0;
    unsigned _syncTimeout = 0;
    bool _lost = false;
    bool _quitDelivered = false;
    bool _masterLocal = false;
    std::string _masterName;
    QuvClusterSyncDatagram _sync;
    QuvClusterStreamReader _reader;
    std::vector<unsigned char> _chunk; // one socket read
    std::vector<unsigned char> _sendBuffer;
    QuvSocketTCP _connection;
    std::unique_ptr<QuvBroadCast> _syncOut;
    std::unique_ptr<QuvReceive> _syncIn;
    std::set<std::uint32_t> _masterAddresses; // accepted sources of sync datagrams
};
