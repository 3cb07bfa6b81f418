#include "cluster/PyClusterManager.h"

#include "bridge/ClusterForwarding.h"
#include "bridge/CommandTable.h"
#include "cluster/ClusterClientLauncher.h"
#include "cluster/ClusterCommandRun.h"
#include "cluster/ClusterObserverScript.h"
#include "cluster/PyClusterClientEventHandler.h"
#include "cluster/PyClusterHandler.h"
#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvClusterClient.h"
#include "cluster/QuvClusterMaster.h"
#include "cluster/QuvClusterPorts.h"
#include "cluster/QuvClusterRecords.h"
#include "cluster/QuvClusterResourceCache.h"
#include "cluster/QuvClusterResourceList.h"
#include "cluster/QuvClusterResourcePaths.h"
#include "cluster/QuvClusterResourceRequests.h"
#include "core/EventIds.h"
#include "core/LogLine.h"
#include "core/Quv.h"
#include "events/sockets/QuvSocket.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/net/Net.h"

#include <Python.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Bridge flags the start-up reads.
const unsigned FLAG_CLUSTER_CLIENT = 0x100;
const unsigned FLAG_COMPOSITION_OFF = 0x1000;
const std::uint64_t ALL_CLIENTS = ~std::uint64_t(0);
// How long the master waits for the clients' resource requests.
const std::uint64_t RESOURCE_REQUEST_WAIT_MS = 20000;

Quv& clusterEngine() { return *Quv::instance(); }

std::unique_ptr<quv::ipc::SharedMemory> openExistingBlock(const std::string& name)
{
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    return quv::ipc::SharedMemory::open(name, QuvSharedBlockRecord::SIZE, options);
}

unsigned char* bytesOf(const std::unique_ptr<quv::ipc::SharedMemory>& block)
{
    return static_cast<unsigned char*>(block->data());
}

const int COMMAND_CLUSTER_MESSAGE = 92;
const int COMMAND_FORWARDED_EVENT = 299;
const int LAST_CLIENT_EVENT = 38;
const unsigned USER_TRACKERS_MADE = 1;

} // namespace

PyClusterManager& PyClusterManager::instance()
{
    static PyClusterManager manager;
    return manager;
}

PyClusterManager::~PyClusterManager() { shutdown(); }

bool PyClusterManager::startup(unsigned flags, const std::string& scriptPath)
{
    _role = ROLE_NONE;
    QuvSharedBlockRecord record;
    if (!readConfiguration(flags, record))
        return false;
    _sync = (record.flags & QuvSharedBlockRecord::FLAG_SYNC) != 0;
    _gpuSync = _sync && (record.flags & QuvSharedBlockRecord::FLAG_GPU_SYNC);
    _resourceSync = (record.flags & QuvSharedBlockRecord::FLAG_RESOURCE_SYNC) != 0;
    _configurationFlags = record.flags;
    _scriptPath = quv::toWide(scriptPath);
    QuvSocket::InitWinSock();
    bool started = (record.flags & QuvSharedBlockRecord::FLAG_MASTER) ? startMaster(flags, record) : startClient(record);
    if (!started)
    {
        _sync = false;
        closeBlock();
    }
    return started;
}

bool PyClusterManager::readConfiguration(unsigned flags, QuvSharedBlockRecord& record)
{
    const bool startedAsClient = (flags & FLAG_CLUSTER_CLIENT) != 0;
    const std::string name = startedAsClient ? QuvSharedBlockRecord::clientBlockName(quv::ipc::currentProcessId())
                                             : QuvSharedBlockRecord::masterBlockName();
    // Only a block of this user, closed to others and of the exact size is
    // taken; any other counts as absent.
    _block = openExistingBlock(name);
    bool valid = _block && QuvSharedBlockRecord::holdsConfiguration(bytesOf(_block));
    if (valid)
        record = QuvSharedBlockRecord::decode(bytesOf(_block));
    const bool masterRecord = valid && (record.flags & QuvSharedBlockRecord::FLAG_MASTER);
    if (masterRecord && record.masterPid != 0)
    {
        // The block outlives a master that crashed: its id then names no process.
        if (quv::ipc::processExists(static_cast<long>(record.masterPid)))
        {
            quv::logError("** ERROR: A cluster master script is already running on this machine");
            closeBlock();
            return false;
        }
        quv::wire::putU32(bytesOf(_block) + QuvSharedBlockRecord::OFFSET_MASTER_PID, 0);
        record.masterPid = 0;
    }
    if (startedAsClient && (!valid || masterRecord))
    {
        closeBlock();
        return false;
    }
    if (!valid)
    {
        closeBlock();
        if (!configurationFromOptions(record))
            return false;
    }
    return !(record.flags & QuvSharedBlockRecord::FLAG_MASTER) || record.clientCount > 0;
}

bool PyClusterManager::configurationFromOptions(QuvSharedBlockRecord& record)
{
    Quv& quv = clusterEngine();
    const std::string clients = quv.Option_Get("quv.cluster.master.clients", "");
    if (clients.empty())
        return false;
    QuvSocket::InitWinSock();
    std::istringstream entries(clients);
    std::string entry;
    unsigned count = 0;
    while (entries >> entry)
    {
        if (count == QuvSharedBlockRecord::MAX_CLIENTS)
        {
            quv::logLine(osg::WARN, "** WARNING: quv.cluster.master.clients option exceeded maximum number of clients (" +
                                        std::to_string(QuvSharedBlockRecord::MAX_CLIENTS) + ")");
            break;
        }
        std::uint32_t address = QuvSocket::GetAddressFromName(entry.c_str());
        if (address == 0)
        {
            quv::logError("** ERROR: quv.cluster.master.clients option contains invalid client address: \"" + entry + "\"");
            return false;
        }
        record.clientAddresses[count] = quv::wire::hostAddress(address);
        record.clientNames[count] = quv::toWide(entry).substr(0, QuvSharedBlockRecord::NAME_UNITS - 1);
        ++count;
    }
    if (count == 0)
        return false;
    const int port = quv.Option_GetInt("quv.cluster.master.port", 8501);
    // The port travels as a signed 16-bit field: a larger one would wrap.
    if (port <= 0 || port > 32767)
    {
        quv::logError("** ERROR: quv.cluster.master.port option is out of range: " + std::to_string(port));
        return false;
    }
    record.clientCount = count;
    record.port = static_cast<std::int16_t>(port);
    record.connectTimeout = 15000;
    record.frameTimeout = 20000;
    record.syncTimeout = 10000;
    record.flags = QuvSharedBlockRecord::FLAG_MASTER | QuvSharedBlockRecord::FLAG_VALID;
    if (quv.Option_GetInt("quv.cluster.master.sync", 1) != 0)
        record.flags |= QuvSharedBlockRecord::FLAG_SYNC;
    if (quv.Option_GetInt("quv.cluster.master.sync_gpu", 0) != 0)
        record.flags |= QuvSharedBlockRecord::FLAG_GPU_SYNC;
    if (quv.Option_GetInt("quv.cluster.master.transmit_mouse", 1) != 0)
        record.flags |= QuvSharedBlockRecord::FLAG_TRANSMIT_MOUSE;
    return true;
}

bool PyClusterManager::startMaster(unsigned flags, const QuvSharedBlockRecord& record)
{
    if (_block)
        quv::wire::putU32(bytesOf(_block) + QuvSharedBlockRecord::OFFSET_MASTER_PID,
                          static_cast<std::uint32_t>(quv::ipc::currentProcessId()));
    _launcher = std::make_unique<quv::ClusterClientLauncher>();
    _master = std::make_unique<QuvClusterMaster>();
    quv::ClusterClientLauncher* launcher = _launcher.get();
    _master->setLocalLaunch([launcher](const QuvClusterLaunchPacket& packet) {
        launcher->launch(packet, QuvClusterPorts::kLoopback, true);
    });
    quv::logLine(osg::NOTICE, "** NOTIFY: Launching in cluster master mode. Waiting for " +
                                  std::to_string(record.clientCount) + " client(s) to connect.");
    if (!_master->start(record, _scriptPath))
    {
        _master.reset();
        _launcher.reset();
        if (_block)
            quv::wire::putU32(bytesOf(_block) + QuvSharedBlockRecord::OFFSET_MASTER_PID, 0);
        return false;
    }
    QuvClusterMaster* master = _master.get();
    QuvPython::MasterForwarder().reset();
    _handler = new PyClusterHandler(
        [master](const QuvCommandRecord& r, std::uint64_t mask) { QuvPython::ForwardEngineRecord(*master, r, mask); },
        record.clientCount);
    _handler->ref();
    Quv& quv = clusterEngine();
    quv.Cluster_SetHandler(_handler);
    quv.Cluster_SetID(1);
    _role = ROLE_MASTER;
    quv.Option_Set("quv.cluster", "1", false);
    quv.Option_Set("quv.cluster.clients", std::to_string(record.clientCount).c_str(), false);
    _observers.reset(_master->clientCount());
    if (flags & FLAG_COMPOSITION_OFF)
        _master->sendCommand(QuvClusterRecords::desktopCompositionOff(), ALL_CLIENTS, false);
    _exclusionPatterns = record.exclusionPatterns;
    _frameLog.open("master", -1);
    if (_resourceSync)
        syncResources();
    addObserverUsers();
    return true;
}

bool PyClusterManager::startClient(const QuvSharedBlockRecord& record)
{
    _client = std::make_unique<QuvClusterClient>();
    quv::logLine(osg::NOTICE, "** NOTIFY: Launching in cluster client mode with ID " +
                                  std::to_string(record.clientIndex + 1));
    if (!_client->start(record))
    {
        _client.reset();
        return false;
    }
    _position = record.position;
    if (record.flags & QuvSharedBlockRecord::FLAG_OBSERVER)
    {
        _observerClient.start(record.observerFile);
        _sync = false;
        _gpuSync = false;
    }
    Quv& quv = clusterEngine();
    quv.Cluster_SetID(record.clientIndex + 2);
    _role = ROLE_CLIENT;
    quv.Option_Set("quv.cluster", "1", false);
    quv.Option_Set("quv.cluster.clients", "0", false);
    QuvClusterClient* client = _client.get();
    _forwarder = new PyClusterClientEventHandler(
        [client](const QuvClusterClientMessage& message, const unsigned char* payload, std::size_t size) {
            client->sendMessage(message, payload, size);
        });
    _forwarder->ref();
    quv.Event_Register(FOCUS_MASTER_EVENT, _forwarder, 0);
    _frameLog.open("client", static_cast<int>(record.clientIndex));
    return true;
}

void PyClusterManager::shutdown()
{
    if (_master)
    {
        if (Quv* quv = Quv::instance())
            quv->Cluster_SetHandler(nullptr);
        if (_handler)
            _handler->unref();
        _handler = nullptr;
        _master.reset();
        if (_block)
            quv::wire::putU32(bytesOf(_block) + QuvSharedBlockRecord::OFFSET_MASTER_PID, 0);
        _launcher.reset();
    }
    if (_forwarder)
    {
        if (Quv* quv = Quv::instance())
            quv->Event_Unregister(_forwarder);
        _forwarder->unref();
        _forwarder = nullptr;
    }
    _client.reset();
    _resourceRequests.reset();
    _resourceCache.reset();
    _observerClient.stop();
    _observers.reset(0);
    closeBlock();
    _frameLog.close();
    _role = ROLE_NONE;
    _sync = false;
    _gpuSync = false;
}

void PyClusterManager::closeBlock() { _block.reset(); }

void PyClusterManager::addObserverUsers()
{
    if (_master->observerMask() == 0)
        return;
    for (unsigned i = 0; i < _master->clientCount(); ++i)
        if (_master->observerMask() & (std::uint64_t(2) << i))
            if (const QuvClusterClientInfo* info = _master->clientInfo(i))
                _observers.setClientUser(i, addClientUser(info->displayName.c_str()));
    ClusterObservers::mainHeadFollowsView();
}

bool PyClusterManager::receiveInitialization()
{
    if (_role != ROLE_CLIENT)
        return false;
    if (!runReceivedCommands(true))
    {
        std::fprintf(stderr, "** ERROR: Failed to receive initialization commands from master\n");
        return false;
    }
    if (clusterEngine().Done())
        return false;
    if (!_client->syncFrame(_client->frameTimeout()))
    {
        std::fprintf(stderr, "** ERROR: Failed to sync with master\n");
        return false;
    }
    return true;
}

void PyClusterManager::finishLoading(double loadSeconds)
{
    if (_role != ROLE_MASTER || clusterEngine().Done())
        return;
    createObservers();
    endFrame();
    _master->syncFrame(_master->frameTimeout() + static_cast<unsigned>(loadSeconds * 1000.0), true);
}

void PyClusterManager::runObserverScript() { _observerClient.runConnectionFile(); }

void PyClusterManager::frameStep()
{
    if (_role == ROLE_MASTER)
    {
        _master->receiveClientMessages(*this);
        if (clusterEngine().Done())
            _master->sendCommand(QuvClusterRecords::quit(), ALL_CLIENTS, false);
        endFrame();
    }
    else if (_role == ROLE_CLIENT)
    {
        QuvClusterClient* client = _client.get();
        _observerClient.sendFrameMessages(
            [client](const QuvClusterClientMessage& message, const unsigned char* payload, std::size_t size) {
                client->sendMessage(message, payload, size);
            });
        runReceivedCommands(_sync);
        _observerClient.afterCommands();
    }
}

void PyClusterManager::endFrame()
{
    if (!_master)
        return;
    updateObserver();
    _master->endFrame();
}

bool PyClusterManager::runReceivedCommands(bool sync)
{
    if (!_client)
        return false;
    Quv& quv = clusterEngine();
    const int context = quv.Context_Get();
    quv.Context_Set(0);
    bool ran = false;
    unsigned wait = sync ? _client->frameTimeout() : 0;
    QuvCommandRecord record;
    while (_client->nextCommand(record, wait))
    {
        wait = _client->frameTimeout();
        runClusterCommand(record);
        if (record.command == QuvClusterRecords::COMMAND_QUIT ||
            (record.command == QuvClusterRecords::COMMAND_END_OF_FRAME && !_client->hasBufferedBytes()))
        {
            ran = true;
            break;
        }
    }
    quv.Context_Set(context);
    return ran;
}

void PyClusterManager::syncFrame()
{
    if (!_sync || _role == ROLE_NONE)
        return;
    if (_gpuSync)
        clusterEngine().SyncDraw();
    _frameLog.writeFrame();
    if (_role == ROLE_MASTER)
        _master->syncFrame(_master->syncTimeout(), false);
    else
        _client->syncFrame(_client->syncTimeout());
}

std::uint64_t PyClusterManager::clientMaskByName(const char* name) const
{
    return _master ? _master->clientMaskByName(name) : 0;
}

std::uint64_t PyClusterManager::connectedMask() const { return _master ? _master->connectedMask() : 0; }

std::vector<std::uint64_t> PyClusterManager::clientMasks() const
{
    std::vector<std::uint64_t> masks;
    const std::uint64_t connected = connectedMask();
    for (unsigned i = 0; i < QuvSharedBlockRecord::MAX_CLIENTS; ++i)
        if (connected & (std::uint64_t(2) << i))
            masks.push_back(std::uint64_t(2) << i);
    return masks;
}

std::uint64_t PyClusterManager::eventSourceMask() const { return _handler ? _handler->eventSourceMask() : 1; }

std::string PyClusterManager::clientName(std::uint64_t mask) const
{
    if (!_master)
        return std::string();
    for (unsigned i = 0; i < _master->clientCount(); ++i)
        if (mask == (std::uint64_t(2) << i))
            return _master->clientName(i);
    return std::string();
}

int PyClusterManager::clientUser(std::uint64_t mask) const { return _master ? _observers.clientUser(mask) : -1; }

void PyClusterManager::flush()
{
    if (_master)
        _master->flush();
}

void PyClusterManager::setBuffering(bool buffering)
{
    if (_master)
        _master->setBuffering(buffering);
}

bool PyClusterManager::buffering() const { return _master && _master->buffering(); }

void PyClusterManager::handleMasterMessage(const QuvCommandRecord& record)
{
    switch (record.param1)
    {
    case QuvClusterResourceRequests::LIST:
        handleResourceList(record);
        break;
    case QuvClusterResourceRequests::FILE:
        receiveResourceFile(record);
        break;
    case 4:
        if (_client)
            _observerClient.loadUserState(record);
        break;
    case 5:
        if (_client)
            _observerClient.addUser(record);
        break;
    default:
        break;
    }
}

void PyClusterManager::syncResources()
{
    if (!_master || _master->allClientsLocal())
        return;
    const std::string script = quv::toUtf8(_scriptPath);
    const std::size_t cut = script.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? "." : script.substr(0, cut);
    if (!QuvPython::IsSyncableFolder(folder))
    {
        quv::logError("** ERROR: Cannot sync resources with script folder: '" + folder + "'");
        quv::logError("          Place script and all resources within its own folder.");
        return;
    }
    QuvClusterResourceList list(_exclusionPatterns);
    list.scanFolder(folder);
    const std::string text = list.listText(QuvPython::ResourceFolderKey(folder));
    QuvCommandRecord record;
    record.command = QuvClusterResourceRequests::COMMAND;
    record.param1 = QuvClusterResourceRequests::LIST;
    record.message = text.c_str();
    record.messageSize = static_cast<std::int32_t>(text.size());
    _master->sendCommand(record, ALL_CLIENTS, true);

    std::vector<std::string> paths;
    for (const QuvClusterResourceEntry& entry : list.entries())
        paths.push_back(entry.path);
    _resourceRequests = std::make_unique<QuvClusterResourceRequests>();
    _resourceRequests->begin(paths);
    const std::uint64_t begin = quv::net::tickMilliseconds();
    while (_resourceRequests->requestingMask() != _master->connectedMask() && !_master->lost() &&
           quv::net::tickMilliseconds() - begin < RESOURCE_REQUEST_WAIT_MS)
    {
        if (_master->receiveClientMessages(*this) == 0)
            quv::net::pauseMilliseconds(1);
    }
    for (const auto& request : _resourceRequests->requests())
    {
        std::string path = request.first;
        std::replace(path.begin(), path.end(), '\\', '/');
        sendResourceFile(folder + "/" + path, request.first, request.second);
    }
    _resourceRequests.reset();
}

void PyClusterManager::handleResourceRequest(const QuvClusterClientMessage& message, const char* payload,
                                             std::size_t payloadSize)
{
    if (_master && _resourceRequests && message.clientIndex < QuvSharedBlockRecord::MAX_CLIENTS)
        _resourceRequests->record(std::uint64_t(2) << message.clientIndex, payload, payloadSize);
}

void PyClusterManager::sendResourceFile(const std::string& fullPath, const std::string& relativePath,
                                        std::uint64_t mask)
{
    if (!_master)
        return;
    QuvClusterMaster* master = _master.get();
    QuvClusterResourceRequests::sendFile(fullPath, relativePath, mask,
                                         [master](const QuvCommandRecord& r, std::uint64_t m) { master->sendCommand(r, m, true); });
}

void PyClusterManager::handleResourceList(const QuvCommandRecord& record)
{
    if (!_client)
        return;
    if (!_resourceCache)
        _resourceCache = std::make_unique<QuvClusterResourceCache>(QuvPython::ResourceCacheFolder(), _position == 0,
                                                                   _client->syncTimeout());
    const std::string request = _client->lost()
                                    ? _resourceCache->takeList(nullptr, 0)
                                    : _resourceCache->takeList(record.message, static_cast<std::size_t>(record.messageSize));
    QuvClusterClientMessage message;
    message.kind = QuvClusterClientMessage::KIND_RESOURCE_REQUEST;
    _client->sendMessage(message, reinterpret_cast<const unsigned char*>(request.data()), request.size());
}

void PyClusterManager::receiveResourceFile(const QuvCommandRecord& record)
{
    if (!_client || _client->lost() || !_resourceCache)
        return;
    const std::size_t size = record.messageSize > 0 ? static_cast<std::size_t>(record.messageSize) : 0;
    switch (record.param2)
    {
    case QuvClusterResourceRequests::FILE_OPEN:
        _resourceCache->openFile(record.message, size);
        break;
    case QuvClusterResourceRequests::FILE_DATA:
        _resourceCache->appendData(record.message, size);
        break;
    case QuvClusterResourceRequests::FILE_CLOSE:
    {
        std::uint32_t low = 0, high = 0;
        std::memcpy(&low, &record.x, sizeof low);
        std::memcpy(&high, &record.y, sizeof high);
        _resourceCache->closeFile((std::uint64_t(high) << 32) | low);
        break;
    }
    default:
        break;
    }
}

void PyClusterManager::setForwardedEvent(const QuvCommandRecord& record)
{
    if (!_forwarder || record.param1 < 0 || record.param1 > LAST_CLIENT_EVENT)
        return;
    if (record.x != 0.0f)
        clusterEngine().Event_Register(record.param1, _forwarder, record.param2);
    else
        clusterEngine().Event_Unregister(record.param1, _forwarder);
}

void PyClusterManager::checkCommandCount(const QuvCommandRecord& record)
{
    if (_client)
        _client->checkCommandCount(record);
}

void PyClusterManager::setClientEventCallback(int eventId, int priority, std::uint64_t mask, PyObject* callable)
{
    if (!_master || !_handler || eventId < 0 || eventId > LAST_CLIENT_EVENT)
        return;
    _handler->setCallback(eventId, mask, callable);
    QuvCommandRecord record;
    record.command = COMMAND_FORWARDED_EVENT;
    record.param1 = eventId;
    record.param2 = priority;
    record.x = callable ? 1.0f : 0.0f;
    _master->sendCommand(record, mask, false);
}

void PyClusterManager::handleClientMessage(const QuvClusterClientMessage& message, const char* payload,
                                           std::size_t payloadSize)
{
    if (message.kind == QuvClusterClientMessage::KIND_RESOURCE_REQUEST)
    {
        handleResourceRequest(message, payload, payloadSize);
        return;
    }
    if (_handler)
        _handler->handleClientMessage(message, payload, payloadSize);
    switch (message.kind)
    {
    case QuvClusterClientMessage::KIND_VIEW: _observers.applyClientView(message.clientIndex, message); break;
    case QuvClusterClientMessage::KIND_USER_STATE:
        _observers.loadClientUserState(message.clientIndex, payload, payloadSize);
        break;
    default: break;
    }
}

void PyClusterManager::createObservers()
{
    if (!_master || _observers.created() || _master->observerMask() == 0)
        return;
    Quv& quv = clusterEngine();
    ClusterObserverScript::Frustum frustum;
    frustum.fov = quv.Option_GetFloat("observer.frustum.fov", frustum.fov);
    frustum.ratio = quv.Option_GetFloat("observer.frustum.ratio", frustum.ratio);
    frustum.far = quv.Option_GetFloat("observer.frustum.far", frustum.far);
    const std::uint64_t observers = _master->observerMask();
    ClusterObserverScript::Machine master;
    master.mask = (_master->connectedMask() | 1) & ~observers;
    master.flags = _configurationFlags;
    master.info = _master->ownInfo();
    std::vector<ClusterObserverScript::Machine> clients(_master->clientCount());
    for (unsigned i = 0; i < clients.size(); ++i)
    {
        ClusterObserverScript::Machine& client = clients[i];
        client.mask = std::uint64_t(2) << i;
        client.flags = _master->clientFlags(i);
        client.observer = (client.flags & QuvSharedBlockRecord::FLAG_OBSERVER) != 0;
        if (const QuvClusterClientInfo* info = _master->clientInfo(i))
            client.info = *info;
    }
    _observers.create(ClusterObserverScript::build(master, clients, frustum));
}

void PyClusterManager::updateObserver()
{
    if (_master && _master->observerMask() != 0)
        _observers.moveMasterFigure();
}

int PyClusterManager::addClientUser(const char* name)
{
    if (!_master || !name)
        return -1;
    QuvCommandRecord record;
    record.command = COMMAND_CLUSTER_MESSAGE;
    record.param1 = 5;
    record.message = name;
    record.messageSize = static_cast<std::int32_t>(std::strlen(name) + 1);
    _master->sendCommand(record, ALL_CLIENTS, false);
    return clusterEngine().User_Add(name, USER_TRACKERS_MADE);
}

std::uint64_t PyClusterManager::observerClientMask() const { return _master ? _master->observerMask() : 0; }
