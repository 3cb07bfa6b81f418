#pragma once
// PyClusterManager: the script bridge's side of the cluster, one per process.
// It starts the master or the client from the configuration, forwards and
// replays script commands and synchronises the frames.
//
// Stand-in: the cluster is not built yet; the manager always runs without a
// cluster (role 0) and its operations answer as outside a cluster.

#include "bridge/CommandRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class QuvClusterMaster;

class PyClusterManager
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

    // Reads the cluster configuration and starts the master or the client;
    // true with role 0 when no cluster is configured, false when a start fails.
    bool startup(unsigned flags, const std::string& scriptPath);
    // Stops the master or the client side; role 0 afterwards.
    void shutdown();
    // On a client: the master's initialisation commands and the first frame
    // synchronisation; false on failure or outside a client.
    bool receiveInitialization();
    // On a master: ends the first frame and waits for the clients.
    void finishLoading(double loadSeconds);
    // On a client: the observer script sent by the master.
    void runObserverScript();
    // The per-frame step between the update and the draw.
    void frameStep();
    // The frame synchronisation before a buffer swap.
    void syncFrame();

    // 0 none, 1 master, 2 client.
    int role() const { return _role; }
    // Whether a client follows the master's frames (commands 340).
    bool frameSynchronised() const { return false; }
    // The master's connection to the clients; null outside a master.
    QuvClusterMaster* master() const { return nullptr; }
    // The master's user id; -1 outside a cluster.
    int masterUserId() const { return -1; }

    // The mask of the client whose forwarded event is being handled; 1 outside such a callback.
    std::uint64_t eventSourceMask() const { return 1; }
    // The mask bit of the named client; 0 when none.
    std::uint64_t clientMaskByName(const char* name) const;
    // The mask of the connected clients; 0 when not master.
    std::uint64_t connectedMask() const { return 0; }
    // The mask bit of each connected client.
    std::vector<std::uint64_t> clientMasks() const { return {}; }
    // The client's machine name; null when none.
    const char* clientName(std::uint64_t mask) const;
    // The client's user id; -1 when none.
    int clientUser(std::uint64_t mask) const;

    // The master's forward buffer: send now, buffering switch.
    void flush() {}
    void setBuffering(bool) {}
    bool buffering() const { return false; }

    // Client-side handlers of commands 92, 299 and 326; nothing outside a client.
    void handleMasterMessage(const QuvCommandRecord& record);
    void setForwardedEvent(const QuvCommandRecord& record);
    void checkCommandCount(const QuvCommandRecord& record);
    // A master's script callback for a forwarded event of the clients of the
    // mask (null stops the forwarding); nothing elsewhere.
    void setClientEventCallback(int eventId, int priority, std::uint64_t mask, PyObject* callable);

private:
    int _role = ROLE_NONE;
};
