#include "cluster/QuvClusterClient.h"

#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClock.h"
#include "cluster/QuvClusterPorts.h"
#include "cluster/QuvClusterRecords.h"
#include "cluster/QuvClusterTimeouts.h"
#include "core/LogLine.h"
#include "core/Quv.h"
#include "platform/Encoding.h"
#include "platform/net/NetError.h"

#include <cstdio>

namespace {

const char* const VERSION = "5.4";
const std::size_t CHUNK_SIZE = 65536;

} // namespace

QuvClusterClient::QuvClusterClient()
    : _reader(QuvClusterCommandHeader::SIZE, QuvClusterCommandHeader::OFFSET_LENGTH), _chunk(CHUNK_SIZE)
{
    _sendBuffer.reserve(8000);
}

QuvClusterClient::~QuvClusterClient()
{
    if (_syncOut && _syncOut->valid())
    {
        _sync.abort = true;
        unsigned char bytes[QuvClusterSyncDatagram::SIZE];
        _sync.encode(bytes);
        _syncOut->send(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    _connection.close();
    if (_syncOut)
        _syncOut->close();
    if (_syncIn)
        _syncIn->close();
}

bool QuvClusterClient::start(const QuvSharedBlockRecord& record)
{
    _index = record.clientIndex;
    _sync.index = _index;
    _flags = record.flags;
    takeTimeouts(record);
    _masterName = quv::toUtf8(record.clientNames[0]);
    _masterLocal = record.masterAddress == QuvClusterPorts::kLoopback;
    if (_masterLocal)
        Quv::instance()->Option_Set("quv.window.create_active", "0", true);

    QuvClusterPorts ports = QuvClusterPorts::forClient(static_cast<std::uint16_t>(record.port), record.position,
                                                       _masterLocal);
    quv::logLine(osg::INFO, "** INFO: Accepting connection from '" + _masterName + "' on port " +
                                std::to_string(ports.clientListen));
    _connection.setPort(ports.clientListen);
    _connection.setBlock(false);
    // Only the configured master may connect: whoever else comes first is
    // refused and the wait goes on.
    _connection.setExpectedPeer(quv::wire::socketAddress(record.masterAddress));
    if (!_connection.accept(_connectTimeout))
    {
        quv::logError("** ERROR: Failed to establish connection with master");
        return false;
    }
    quv::logLine(osg::INFO, "** INFO: Creating sync socket with '" + _masterName + "' on port " +
                                std::to_string(ports.masterSync));
    if (!openSyncSockets(record, ports.masterSync, ports.clientSync))
    {
        quv::logError("** ERROR: Failed to initialize synch socket");
        return false;
    }
    return sendInit(record);
}

void QuvClusterClient::takeTimeouts(const QuvSharedBlockRecord& record)
{
    QuvClusterTimeouts timeouts = QuvClusterTimeouts::fromOptions(record);
    _connectTimeout = timeouts.connect;
    _frameTimeout = timeouts.frame;
    _syncTimeout = timeouts.sync;
    timeouts.print("client");
}

bool QuvClusterClient::openSyncSockets(const QuvSharedBlockRecord& record, std::uint16_t masterSyncPort,
                                       std::uint16_t clientSyncPort)
{
    _syncOut = std::make_unique<QuvBroadCast>();
    _syncOut->setPort(masterSyncPort);
    _syncOut->setBlock(false);
    _syncOut->setLocalAddress(_connection.getLocalAddress());
    _syncOut->setAddress(quv::wire::socketAddress(record.masterAddress), false);
    _syncIn = std::make_unique<QuvReceive>();
    _syncIn->setPort(clientSyncPort);
    _syncIn->setBlock(false);
    if (!_syncOut->init() || !_syncIn->init())
        return false;

    _masterAddresses.insert(_connection.getAddress());
    if (_masterLocal)
    {
        std::vector<std::uint32_t> own;
        QuvSocket::GetAddressListFromName(QuvSocket::GetHostName().c_str(), own);
        _masterAddresses.insert(own.begin(), own.end());
        _masterAddresses.insert(quv::wire::socketAddress(QuvClusterPorts::kLoopback));
    }
    return true;
}

bool QuvClusterClient::sendInit(const QuvSharedBlockRecord& record)
{
    quv::logLine(osg::INFO, "** INFO: Sending initialization info to master");
    QuvClusterClientInit init;
    init.flags = record.flags & QuvClusterClientInit::REPORTED_FLAGS;
    init.clientIndex = _index;
    init.version = VERSION;
    init.info = record.info;
    unsigned char bytes[QuvClusterClientInit::SIZE];
    init.encode(bytes);
    int sent = _connection.send(reinterpret_cast<const char*>(bytes), sizeof bytes, _connectTimeout);
    if (sent != static_cast<int>(sizeof bytes))
    {
        quv::logError("** ERROR: Failed to send initialization packet to master, socket error " +
                 QuvSocket::GetLastErrorString());
        return false;
    }
    return true;
}

void QuvClusterClient::loseMaster(const std::string& line)
{
    _lost = true;
    quv::logError(line);
}

bool QuvClusterClient::receiveRecord(unsigned timeoutMs)
{
    const std::uint64_t begin = QuvClusterClock::milliseconds();
    for (;;)
    {
        switch (_reader.next())
        {
        case QuvClusterStreamReader::RECORD:
            return true;
        case QuvClusterStreamReader::REFUSED:
            loseMaster("** ERROR: Cluster record of " + std::to_string(_reader.refusedLength()) + " bytes from " +
                       QuvSocket::GetAddressString(_connection.getAddress()) + " refused");
            return false;
        case QuvClusterStreamReader::NEED_MORE:
            break;
        }
        int got = _connection.receive(reinterpret_cast<char*>(_chunk.data()), static_cast<unsigned>(_chunk.size()));
        if (got > 0)
        {
            _reader.append(_chunk.data(), static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
        {
            loseMaster("** ERROR: Connection has been closed by master");
            return false;
        }
        if (QuvSocket::GetLastError() != quv::net::kErrorWouldBlock)
        {
            loseMaster("** ERROR: Lost connection to master computer, socket error " + QuvSocket::GetLastErrorString());
            return false;
        }
        std::uint64_t elapsed = QuvClusterClock::milliseconds() - begin;
        if (elapsed >= timeoutMs || !_connection.canReceive(static_cast<long>(timeoutMs - elapsed)))
            return false;
    }
}

bool QuvClusterClient::nextCommand(QuvCommandRecord& record, unsigned timeoutMs)
{
    while (!_lost)
    {
        if (!receiveRecord(timeoutMs))
            break;
        ++_receivedCount;
        QuvClusterCommandHeader header = QuvClusterCommandHeader::decode(_reader.header());
        if (header.mask & ownBit())
        {
            record = header.toRecord(_reader.body(), _reader.bodySize());
            return true;
        }
    }
    if (!_lost || _quitDelivered)
        return false;
    // A lost master still ends this client: once, as if it had sent quit.
    _quitDelivered = true;
    record = QuvClusterRecords::quit();
    record.message = "";
    return true;
}

void QuvClusterClient::checkCommandCount(const QuvCommandRecord& endOfFrame)
{
    if (_receivedCount != static_cast<std::uint32_t>(endOfFrame.param2) + 1)
        std::fprintf(stderr, "Sent %d  : Received %d\n", endOfFrame.param2, static_cast<int>(_receivedCount) - 1);
    _receivedCount = 0;
}

bool QuvClusterClient::syncFrame(unsigned timeoutMs)
{
    if (_lost)
        return false;
    _sync.frame = QuvClusterClock::frameNumber();
    unsigned char bytes[QuvClusterSyncDatagram::SIZE];
    _sync.encode(bytes);
    _syncOut->send(reinterpret_cast<const char*>(bytes), sizeof bytes);

    const std::uint64_t begin = QuvClusterClock::milliseconds();
    for (;;)
    {
        std::uint64_t elapsed = QuvClusterClock::milliseconds() - begin;
        if (elapsed >= timeoutMs || !_syncIn->canReceive(static_cast<long>(timeoutMs - elapsed)))
            break;
        unsigned char received[QuvClusterSyncDatagram::SIZE + 1];
        int size;
        while ((size = _syncIn->receive(reinterpret_cast<char*>(received), sizeof received)) >= 0)
        {
            QuvClusterSyncDatagram datagram;
            if (!_masterAddresses.count(_syncIn->getRecvAddress()) ||
                !QuvClusterSyncDatagram::decode(received, static_cast<std::size_t>(size), datagram))
                continue;
            if (datagram.abort)
            {
                loseMaster("** ERROR: Received abort signal from master");
                return false;
            }
            if (datagram.frame == _sync.frame)
                return true;
        }
    }
    quv::logError("** ERROR: Failed to sync frame " + std::to_string(_sync.frame) + " with master");
    return false;
}

void QuvClusterClient::sendMessage(const QuvClusterClientMessage& message, const unsigned char* payload,
                                   std::size_t payloadSize)
{
    if (_lost)
        return;
    QuvClusterClientMessage own = message;
    own.clientIndex = _index;
    _sendBuffer.clear();
    appendClientMessage(_sendBuffer, own, payload, payloadSize);
    const std::size_t piece = 4096;
    for (std::size_t at = 0; at < _sendBuffer.size(); at += piece)
    {
        unsigned length = static_cast<unsigned>(std::min(piece, _sendBuffer.size() - at));
        if (_connection.send(reinterpret_cast<const char*>(_sendBuffer.data() + at), length, _frameTimeout) !=
            static_cast<int>(length))
            break;
    }
    _sendBuffer.clear();
}
