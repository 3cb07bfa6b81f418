#include "cluster/QuvClusterMaster.h"

#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvClusterClock.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterPorts.h"
#include "cluster/QuvClusterRecords.h"
#include "cluster/QuvClusterTimeouts.h"
#include "core/LogLine.h"
#include "core/Quv.h"
#include "platform/Encoding.h"
#include "platform/net/NetNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const VERSION = "5.4";
const std::size_t PIECE = 4096;
const unsigned QUIT_TIMEOUT_MS = 100;

void logInfo(const std::string& line) { quv::logLine(osg::INFO, line); }

std::string lowerCaseText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::uint64_t bitOf(unsigned index) { return std::uint64_t(2) << index; }

bool abortOnLostConnection()
{
    return Quv::instance()->Option_GetInt("quv.cluster.master.abortOnLostConnection", 1) != 0;
}

} // namespace

QuvClusterMaster::QuvClusterMaster() : _chunk(65536)
{
    int size = Quv::instance()->Option_GetInt("quv.cluster.master.buffer_flush_size", 4096);
    _flushSize = size > 0 ? static_cast<std::size_t>(size) : 0;
    logInfo("** INFO: Cluster master buffer flush size is " + std::to_string(size));
    _sendBuffer.reserve(8000);
    _sync.index = QuvClusterSyncDatagram::MASTER_INDEX;
}

QuvClusterMaster::~QuvClusterMaster()
{
    std::vector<unsigned char> quit;
    appendCommandRecord(quit, QuvClusterRecords::quit(), ~std::uint64_t(0));
    for (unsigned i = 0; i < _clients.size(); ++i)
        if (_connections.isConnectionValid(i))
            _connections.send(i, reinterpret_cast<const char*>(quit.data()), static_cast<unsigned>(quit.size()),
                              QUIT_TIMEOUT_MS);
    if (_lost)
    {
        std::fprintf(stderr, "** ERROR: Quvane cluster has shutdown because the connection to the following "
                             "clients has been lost:\n");
        for (unsigned i = 0; i < _clients.size(); ++i)
            if (!_connections.isConnectionValid(i))
                std::fprintf(stderr, "          %s\n", _clients[i].name.c_str());
    }
    _sync.abort = true;
    sendSyncDatagram();
    _connections.close();
    for (auto& socket : _syncOut)
        socket->close();
    _syncIn.close();
}

bool QuvClusterMaster::start(const QuvSharedBlockRecord& record, const std::u16string& scriptPath)
{
    QuvClusterTimeouts timeouts = QuvClusterTimeouts::fromOptions(record);
    _connectTimeout = timeouts.connect;
    _frameTimeout = timeouts.frame;
    _syncTimeout = timeouts.sync;
    timeouts.print("master");
    if (record.clientCount == 0 || record.clientCount > QuvSharedBlockRecord::MAX_CLIENTS)
        return false;
    _flags = record.flags;
    _transmitMouse = (record.flags & QuvSharedBlockRecord::FLAG_TRANSMIT_MOUSE) != 0;
    _port = static_cast<std::uint16_t>(record.port);
    _ownInfo = record.info;
    if (_ownInfo.displayName.empty())
        _ownInfo.displayName = QuvSocket::GetHostName().substr(0, QuvClusterClientInfo::NAME_BYTES - 1);
    logInfo("** INFO: Creating cluster with " + std::to_string(record.clientCount) + " client(s):");

    std::map<std::uint32_t, std::uint64_t> machines; // host-form address -> clients placed there
    std::vector<std::uint32_t> ownAddresses;
    QuvSocket::GetAddressListFromName(QuvSocket::GetHostName().c_str(), ownAddresses);
    placeClients(record, machines);
    if (!launchClients(record, scriptPath, machines))
        return false;

    logInfo("** INFO: Establishing connection with clients on port " + std::to_string(_port));
    if (!_connections.init(_connectTimeout))
    {
        quv::logError("** ERROR: Failed to establish connection with all clients");
        return false;
    }
    logInfo("** INFO: Creating sync socket with clients on port " + std::to_string(_port + 1));
    if (!openSyncSockets(ownAddresses))
        return false;
    return receiveInitRecords();
}

bool QuvClusterMaster::placeClients(const QuvSharedBlockRecord& record, std::map<std::uint32_t, std::uint64_t>& machines)
{
    std::vector<std::uint32_t> local;
    QuvSocket::GetAddressListFromName(QuvSocket::GetHostName().c_str(), local);
    local.push_back(quv::wire::socketAddress(QuvClusterPorts::kLoopback));
    std::map<std::uint32_t, unsigned> placed; // clients per machine so far
    _connections.setBlock(false);
    _clients.resize(record.clientCount);
    for (unsigned i = 0; i < record.clientCount; ++i)
    {
        Client& client = _clients[i];
        client.address = quv::wire::socketAddress(record.clientAddresses[i]);
        if (std::find(local.begin(), local.end(), client.address) != local.end())
            client.address = quv::wire::socketAddress(QuvClusterPorts::kLoopback);
        client.name = lowerCaseText(quv::toUtf8(record.clientNames[i]));
        logInfo(client.name.empty() ? "         (unknown name)" : "         " + quv::toUtf8(record.clientNames[i]));
        _connectedMask |= bitOf(i);
        _clientAddresses.insert(client.address);
        std::uint32_t host = quv::wire::hostAddress(client.address);
        unsigned position = placed[host]++;
        machines[host] |= bitOf(i);
        QuvClusterPorts ports = QuvClusterPorts::forClient(_port, position, host == QuvClusterPorts::kLoopback);
        client.syncPort = ports.clientSync;
        _connections.addAddress(client.address, ports.clientListen);
    }
    _syncMask = _connectedMask;
    return true;
}

bool QuvClusterMaster::launchClients(const QuvSharedBlockRecord& record, const std::u16string& scriptPath,
                                     const std::map<std::uint32_t, std::uint64_t>& machines)
{
    QuvClusterLaunchPacket packet;
    packet.port = record.port;
    packet.kind = QuvClusterLaunchPacket::KIND_START_CLIENTS;
    packet.flags = (record.flags & (QuvClusterLaunchPacket::FLAG_SYNC | QuvClusterLaunchPacket::FLAG_GPU_SYNC |
                                    QuvClusterLaunchPacket::FLAG_RESOURCE_SYNC)) |
                   QuvClusterLaunchPacket::FLAG_64_BIT;
    packet.scriptPath = scriptPath;
    packet.computerName = quv::toWide(std::getenv("COMPUTERNAME") ? std::getenv("COMPUTERNAME") : "");
    packet.connectTimeout = _connectTimeout;
    packet.frameTimeout = _frameTimeout;
    packet.syncTimeout = _syncTimeout;
    packet.version = VERSION;
    logInfo("** INFO: Launching cluster clients.");
    logInfo("         port: " + std::to_string(record.port));
    logInfo("         sync: " + std::to_string(record.flags & 1));
    logInfo("         file: " + quv::toUtf8(scriptPath));

    QuvBroadCast launchSocket;
    if (!launchSocket.init())
    {
        quv::logError("** ERROR: Failed to initialize launch socket");
        return false;
    }
    unsigned char bytes[QuvClusterLaunchPacket::SIZE];
    for (const auto& [address, mask] : machines)
    {
        packet.mask = mask;
        if (address == QuvClusterPorts::kLoopback)
        {
            if (_localLaunch)
                _localLaunch(packet);
            continue;
        }
        packet.encode(bytes);
        launchSocket.setAddress(quv::wire::socketAddress(address), false);
        if (!launchSocket.send(reinterpret_cast<const char*>(bytes), sizeof bytes))
        {
            unsigned first = 0;
            while (!(mask & bitOf(first)))
                ++first;
            quv::logError("** ERROR: Failed to send launch packet to " + _clients[first].name + " (" +
                     QuvSocket::GetAddressString(quv::wire::socketAddress(address)) + ")");
        }
    }
    launchSocket.close();
    return true;
}

bool QuvClusterMaster::openSyncSockets(const std::vector<std::uint32_t>& ownAddresses)
{
    std::uint32_t broadcast = quv::net::kBroadcastAddress;
    std::string configured = Quv::instance()->Option_Get("quv.cluster.master.broadcast_address", "");
    std::uint32_t parsed = 0;
    if (!configured.empty() && quv::net::parseDottedAddress(configured.c_str(), parsed))
        broadcast = parsed;

    const std::uint32_t loopback = quv::wire::socketAddress(QuvClusterPorts::kLoopback);
    std::vector<std::uint32_t> local;
    for (std::uint32_t address : ownAddresses)
        if (address != loopback)
            local.push_back(address);
    _allLocal = _clientAddresses.size() == 1 && *_clientAddresses.begin() == loopback;
    if (_allLocal)
        local = {loopback};
    else if (_clientAddresses.count(loopback))
        local.push_back(loopback);
    if (local.empty())
        local.push_back(0);

    std::set<std::uint16_t> syncPorts;
    for (const Client& client : _clients)
        syncPorts.insert(client.syncPort);
    for (std::uint16_t port : syncPorts)
        for (std::uint32_t address : local)
        {
            auto socket = std::make_unique<QuvBroadCast>();
            socket->setPort(port);
            socket->setBlock(false);
            if (local.size() > 1)
                socket->setLocalAddress(address);
            if (_clientAddresses.size() == 1)
                socket->setAddress(*_clientAddresses.begin(), false);
            else
                socket->setAddress(broadcast, true);
            if (!socket->init())
            {
                quv::logError("** ERROR: Failed to initialize synch out socket");
                return false;
            }
            _syncOut.push_back(std::move(socket));
        }
    _syncIn.setPort(static_cast<unsigned short>(_port + 1));
    _syncIn.setBlock(false);
    if (!_syncIn.init())
    {
        quv::logError("** ERROR: Failed to initialize synch in socket");
        return false;
    }
    return true;
}

bool QuvClusterMaster::receiveInitRecords()
{
    logInfo("** INFO: Receiving initialization info from clients");
    const std::uint64_t begin = QuvClusterClock::milliseconds();
    std::vector<bool> received(_clients.size(), false);
    bool versionsMatch = true;
    for (unsigned i = 0; i < _clients.size(); ++i)
    {
        std::uint64_t elapsed = QuvClusterClock::milliseconds() - begin;
        unsigned remaining = elapsed < _connectTimeout ? static_cast<unsigned>(_connectTimeout - elapsed) : 0;
        unsigned char bytes[QuvClusterClientInit::SIZE];
        if (_connections.receive(i, reinterpret_cast<char*>(bytes), sizeof bytes, remaining) != int(sizeof bytes))
            continue;
        QuvClusterClientInit init;
        QuvClusterClientInit::decode(bytes, sizeof bytes, init);
        // Only the client at this connection may speak for it.
        if (init.clientIndex != i)
            continue;
        received[i] = true;
        Client& client = _clients[i];
        client.flags = init.flags;
        client.info = init.info;
        if (init.flags & QuvSharedBlockRecord::FLAG_OBSERVER)
        {
            _syncMask &= ~bitOf(i);
            _observerMask |= bitOf(i);
        }
        if (!QuvClusterClientInit::versionMatches(bytes, VERSION))
        {
            quv::logError("** ERROR: Cluster client version does not match master version:");
            quv::logError("          " + client.name + ": " + init.version);
            quv::logError(std::string("          Master: ") + VERSION);
            versionsMatch = false;
        }
    }
    if (std::find(received.begin(), received.end(), false) != received.end())
    {
        quv::logError("** ERROR: Failed to receive information from following clients:");
        for (unsigned i = 0; i < _clients.size(); ++i)
            if (!received[i])
                quv::logError("          " + _clients[i].name);
        return false;
    }
    return versionsMatch;
}

void QuvClusterMaster::sendCommand(const QuvCommandRecord& record, std::uint64_t mask, bool flushNow)
{
    if (_lost)
        return;
    appendCommandRecord(_sendBuffer, record, mask);
    ++_recordCount;
    if (_sendBuffer.size() >= _flushSize || !_buffering || flushNow)
        flush();
}

void QuvClusterMaster::flush()
{
    if (_lost || _sendBuffer.empty())
        return;
    for (std::size_t at = 0; at < _sendBuffer.size() && !_lost; at += PIECE)
    {
        unsigned length = static_cast<unsigned>(std::min(PIECE, _sendBuffer.size() - at));
        if (_connections.send(reinterpret_cast<const char*>(_sendBuffer.data() + at), length, _frameTimeout))
            continue;
        std::vector<unsigned> gone;
        for (unsigned i = 0; i < _clients.size(); ++i)
            if (!_connections.isConnectionValid(i) && (_connectedMask & bitOf(i)))
                gone.push_back(i);
        loseClients(gone);
    }
    _sendBuffer.clear();
}

void QuvClusterMaster::loseClients(const std::vector<unsigned>& indices)
{
    if (abortOnLostConnection())
    {
        _lost = true;
        Quv::instance()->Quit();
        return;
    }
    std::fprintf(stderr, "** WARNING: Cluster master has lost connection to following clients:\n");
    for (unsigned index : indices)
    {
        std::fprintf(stderr, "            %s\n", _clients[index].name.c_str());
        dropClient(index);
    }
}

void QuvClusterMaster::endFrame()
{
    sendCommand(QuvClusterRecords::endOfFrame(QuvClusterClock::frameNumber(), static_cast<int>(_recordCount)),
                ~std::uint64_t(0), false);
    _recordCount = 0;
    flush();
}

bool QuvClusterMaster::allClientsLocal() const
{
    for (const Client& client : _clients)
        if (client.address != quv::wire::socketAddress(QuvClusterPorts::kLoopback))
            return false;
    return true;
}

int QuvClusterMaster::receiveClientMessages(QuvClusterClientMessageHandler& handler)
{
    int handed = 0;
    for (unsigned i = 0; i < _clients.size() && !_lost; ++i)
        if (_connectedMask & bitOf(i))
            readMessages(i, handler, handed);
    return handed;
}

bool QuvClusterMaster::readMessages(unsigned index, QuvClusterClientMessageHandler& handler, int& handed)
{
    Client& client = _clients[index];
    while (_connections.canReceive(index, 0))
    {
        int got = _connections.receive(index, reinterpret_cast<char*>(_chunk.data()), static_cast<unsigned>(_chunk.size()));
        if (got <= 0)
            break;
        client.reader.append(_chunk.data(), static_cast<std::size_t>(got));
    }
    for (;;)
    {
        QuvClusterStreamReader::Result result = client.reader.next();
        if (result == QuvClusterStreamReader::NEED_MORE)
            return true;
        if (result == QuvClusterStreamReader::REFUSED)
        {
            quv::logError("** ERROR: Cluster record of " + std::to_string(client.reader.refusedLength()) + " bytes from " +
                     QuvSocket::GetAddressString(client.address) + " refused");
            _connections.closeConnection(index);
            loseClients({index});
            return false;
        }
        QuvClusterClientMessage message = QuvClusterClientMessage::decode(client.reader.header());
        if (message.clientIndex != index)
        {
            quv::logLine(osg::WARN, "** WARNING: Cluster client " + client.name + " (client " + std::to_string(index) +
                                        ") sent a message as client " + std::to_string(message.clientIndex) +
                                        "; skipped");
            continue;
        }
        handler.handleClientMessage(message, client.reader.body(), client.reader.bodySize());
        ++handed;
    }
}

bool QuvClusterMaster::syncFrame(unsigned timeoutMs, bool all)
{
    if (_lost)
        return false;
    _sync.frame = QuvClusterClock::frameNumber();
    const std::uint64_t awaited = all ? _connectedMask : _syncMask;
    std::uint64_t answered = 0;
    const std::uint64_t begin = QuvClusterClock::milliseconds();
    while ((answered & awaited) != awaited)
    {
        std::uint64_t elapsed = QuvClusterClock::milliseconds() - begin;
        if (elapsed >= timeoutMs || !_syncIn.canReceive(static_cast<long>(timeoutMs - elapsed)))
            break;
        unsigned char bytes[QuvClusterSyncDatagram::SIZE + 1];
        int size;
        while ((size = _syncIn.receive(reinterpret_cast<char*>(bytes), sizeof bytes)) >= 0)
        {
            QuvClusterSyncDatagram datagram;
            if (!QuvClusterSyncDatagram::decode(bytes, static_cast<std::size_t>(size), datagram) ||
                datagram.index >= _clients.size())
                continue;
            // A client answers only for itself: from its own address.
            if (_syncIn.getRecvAddress() != _clients[datagram.index].address)
                continue;
            if (datagram.abort)
            {
                _connections.closeConnection(datagram.index);
                loseClients({datagram.index});
                if (_lost)
                    return false;
                continue;
            }
            if (datagram.frame == _sync.frame)
                answered |= bitOf(datagram.index) & awaited;
        }
    }
    sendSyncDatagram();
    if ((answered & awaited) == awaited)
        return true;
    quv::logError("** ERROR: Failed to sync frame " + std::to_string(_sync.frame) + " with following clients:");
    for (unsigned i = 0; i < _clients.size(); ++i)
        if ((awaited & bitOf(i)) && !(answered & bitOf(i)) && _connections.isConnectionValid(i))
            quv::logError("          " + _clients[i].name);
    return false;
}

void QuvClusterMaster::sendSyncDatagram()
{
    unsigned char bytes[QuvClusterSyncDatagram::SIZE];
    _sync.encode(bytes);
    for (auto& socket : _syncOut)
        socket->send(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void QuvClusterMaster::dropClient(unsigned index)
{
    if (index >= QuvSharedBlockRecord::MAX_CLIENTS)
        return;
    _connectedMask &= ~bitOf(index);
    _syncMask &= ~bitOf(index);
    _observerMask &= ~bitOf(index);
    _connections.closeConnection(index);
}

std::uint64_t QuvClusterMaster::clientMaskByName(const char* name) const
{
    if (!name)
        return 0;
    std::string wanted = lowerCaseText(name);
    for (unsigned i = 0; i < _clients.size(); ++i)
        if (_clients[i].name == wanted)
            return bitOf(i);
    return 0;
}

std::uint32_t QuvClusterMaster::clientFlags(unsigned index) const
{
    return index < _clients.size() ? _clients[index].flags : 0;
}

const QuvClusterClientInfo* QuvClusterMaster::clientInfo(unsigned index) const
{
    return index < _clients.size() ? &_clients[index].info : nullptr;
}

std::string QuvClusterMaster::clientName(unsigned index) const
{
    return index < _clients.size() ? _clients[index].name : std::string();
}
