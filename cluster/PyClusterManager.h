#pragma once
// PyClusterManager: the script bridge's side of the cluster, one per process.
// At start-up it decides whether this process is a cluster master, a client
// or neither (from its shared block, else from the options), builds the
// network side of that role, hooks it into the bridge's frame loop, and takes
// everything down at the end.

#include "bridge/CommandRecord.h"
#include "cluster/ClusterObserverClient.h"
#include "cluster/ClusterObservers.h"
#include "cluster/QuvClusterClientMessageHandler.h"
#include "cluster/QuvClusterFrameLog.h"
#include "cluster/QuvSharedBlockRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PyClusterClientEventHandler;
class PyClusterHandler;
class QuvClusterResourceCache;
class QuvClusterResourceRequests;
class QuvClusterClient;
class QuvClusterMaster;

namespace quv {
class ClusterClientLauncher;
namespace ipc {
class SharedMemory;
}
} // namespace quv

class PyClusterManager : public QuvClusterClientMessageHandler
{
public:
    enum Role
    {
        ROLE_NONE = 0,
        ROLE_MASTER = 1,
        ROLE_CLIENT = 2,
    };

    // The manager, made on first use.
    static PyClusterManager& instance();
    ~PyClusterManager() override;

    // Reads the cluster configuration and starts the master or the client;
    // true when one runs, false with role 0 when none is configured or a
    // start fails.
    bool startup(unsigned flags, const std::string& scriptPath);
    // Stops the master or the client side; role 0 afterwards.
    void shutdown();
    // On a client: the master's initialisation commands and the first frame
    // synchronisation; false on failure or outside a client.
    bool receiveInitialization();
    // On a master: ends the first frame and waits for every client while it
    // loads the script (the load time is added to the frame time-out).
    void finishLoading(double loadSeconds);
    // On an observer client, once before its graphics start: its connection file.
    void runObserverScript();
    // The per-frame step between the update and the draw.
    void frameStep();
    // The frame synchronisation before a buffer swap.
    void syncFrame();

    // 0 none, 1 master, 2 client.
    int role() const { return _role; }
    // Whether frames are synchronised (a client then follows the master's commands 340).
    bool frameSynchronised() const { return _sync; }
    // The master's connection to the clients; null outside a master.
    QuvClusterMaster* master() const { return _master.get(); }
    // The client's connection to its master; null outside a client.
    QuvClusterClient* client() const { return _client.get(); }
    // The user "Master" of an observer client; -1 elsewhere.
    int masterUserId() const { return _observerClient.masterUser(); }

    // The mask of the client whose forwarded event is being handled; 1
    // outside such a callback or without a cluster handler.
    std::uint64_t eventSourceMask() const;
    // The mask bit of the named client; 0 when none or not master.
    std::uint64_t clientMaskByName(const char* name) const;
    // The mask of the connected clients; 0 when not master.
    std::uint64_t connectedMask() const;
    // The mask bit of each connected client.
    std::vector<std::uint64_t> clientMasks() const;
    // The configured name (lower case) of the client whose bit equals the
    // mask; empty when none or not master.
    std::string clientName(std::uint64_t mask) const;
    // The user of the client whose bit equals the mask; -1 when none or not master.
    int clientUser(std::uint64_t mask) const;

    // The master's forward buffer: send now, buffering switch (nothing outside a master).
    void flush();
    void setBuffering(bool buffering);
    bool buffering() const;

    // Client-side handlers of commands 92, 299 and 326; nothing outside a client.
    void handleMasterMessage(const QuvCommandRecord& record);
    void setForwardedEvent(const QuvCommandRecord& record);
    void checkCommandCount(const QuvCommandRecord& record);
    // A master's script callback for a forwarded event of the clients of the
    // mask (null stops the forwarding), sent on to them as command 299;
    // nothing for an id above 38, without master or without cluster handler.
    void setClientEventCallback(int eventId, int priority, std::uint64_t mask, PyObject* callable);
    // On a master with observer clients: the observer script, once; the
    // master's figure following view 0, each frame.
    void createObservers();
    void updateObserver();
    // On a master: a user of that name here and on every client; its id, -1 elsewhere.
    int addClientUser(const char* name);
    // The bits of the observer clients; 0 when none or not master.
    std::uint64_t observerClientMask() const;
    // On a master with resource sync on: lists the script folder to the
    // clients, takes their requests (up to 20 s) and sends the files asked for.
    void syncResources();
    // On a master: a client's resource request (client message kind 3).
    void handleResourceRequest(const QuvClusterClientMessage& message, const char* payload, std::size_t payloadSize);
    // On a master: one file to the clients of the mask, named by its relative path.
    void sendResourceFile(const std::string& fullPath, const std::string& relativePath, std::uint64_t mask);
    // On a client: the master's resource list (command 92, param1 2),
    // answered with the request; and one file record (param1 3).
    void handleResourceList(const QuvCommandRecord& record);
    void receiveResourceFile(const QuvCommandRecord& record);
    // A message the master accepted from a client.
    void handleClientMessage(const QuvClusterClientMessage& message, const char* payload,
                             std::size_t payloadSize) override;

    // On a client: runs the received records through the bridge's
    // dispatcher, up to the master's end of frame (or its quit); the first
    // read waits only when sync is true. False when no record came.
    bool runReceivedCommands(bool sync);
    // On a master: the end of the frame (command 326 and a flush).
    void endFrame();

private:
    PyClusterManager() = default;

    // The configuration: the process's block when it holds one, else (on a
    // master) the options; false, quietly or after an error line, when none.
    bool readConfiguration(unsigned flags, QuvSharedBlockRecord& record);
    bool configurationFromOptions(QuvSharedBlockRecord& record);
    bool startMaster(unsigned flags, const QuvSharedBlockRecord& record);
    bool startClient(const QuvSharedBlockRecord& record);
    void closeBlock();
    // The users of the observer clients, and view 0 as the main user's head.
    void addObserverUsers();

    int _role = ROLE_NONE;
    bool _sync = false;
    bool _gpuSync = false;
    bool _resourceSync = false;
    std::uint32_t _configurationFlags = 0;
    std::u16string _scriptPath;
    std::string _exclusionPatterns;
    unsigned _position = 0; // a client's place among the clients of its machine
    std::unique_ptr<QuvClusterResourceRequests> _resourceRequests;
    std::unique_ptr<QuvClusterResourceCache> _resourceCache;
    std::unique_ptr<quv::ipc::SharedMemory> _block;
    std::unique_ptr<quv::ClusterClientLauncher> _launcher;
    std::unique_ptr<QuvClusterMaster> _master;
    std::unique_ptr<QuvClusterClient> _client;
    PyClusterHandler* _handler = nullptr; // one reference held while installed
    PyClusterClientEventHandler* _forwarder = nullptr; // one reference held while registered
    QuvClusterFrameLog _frameLog;
    ClusterObservers _observers;           // master only
    ClusterObserverClient _observerClient; // client only
};
