#pragma once
// PyClusterHandler: the master's cluster handler. The core reports to it
// every change the clients must repeat that does not pass through a script
// command (transforms set by links, physics and views, the begin of each
// frame with its time stamp, the core update, user states, the display's
// frame rate and draw mode); it turns each into forwarded command records.
// Transform records go to the clients of the forwarding mask, which a link
// narrows to its own clients around its update; everything else goes to all.
// It also keeps the script callbacks the master registered for events on
// chosen clients, and calls them when a client reports such an event.

#include "bridge/CommandRecord.h"
#include "cluster/QuvClusterClientMessageHandler.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "events/QuvClusterHandler.h"

#include <cstdint>
#include <functional>

class PyClusterHandler : public QuvClusterHandler, public QuvClusterClientMessageHandler
{
public:
    // Where a record goes, with the mask of the clients that run it.
    using Sink = std::function<void(const QuvCommandRecord& record, std::uint64_t mask)>;

    // The records go to the sink; messages count only from the first clientCount clients.
    explicit PyClusterHandler(Sink sink, unsigned clientCount = 63);
    // Releases every stored callback.
    ~PyClusterHandler() override;

    void handleInput(const QuvClusterTransformRecord* record) override;
    void setNodeMatrix(int nodeId, std::string& subNodeName, const osg::Matrixf* matrix, int mode) override;
    // A negative key restores all clients; otherwise the mask applies.
    void setMask(int key, std::uint64_t mask) override;
    void beginFrame(const double* timeAndElapsed) override;
    void sendUserState(unsigned userId, const char* data, unsigned size) override;
    void update(const quv::Event& event) override;
    void setDrawMode(int mode) override;
    void setFramerate(int value) override;
    void objectAdded(unsigned, unsigned, std::uint64_t) override {}
    void objectRemoved(unsigned, unsigned, std::uint64_t) override {}

    // A client's message: an event (kind 1) for the master's callbacks, or
    // the request to activate the master's display (kind 2).
    void handleClientMessage(const QuvClusterClientMessage& message, const char* payload,
                             std::size_t payloadSize) override;

    // The mask of the transform records.
    std::uint64_t forwardingMask() const { return _mask; }

    // The events a client can report: ids 0 to 38.
    static constexpr int EVENT_COUNT = 39;
    // Stores the callable (null clears) for the event of every client below
    // the client count whose bit (2 << index) is in the mask, releasing the
    // one it replaces; an id outside 0 to 38 changes nothing.
    void setCallback(int eventId, std::uint64_t clientMask, PyObject* callable);
    // Releases every stored callable.
    void clearCallbacks();
    // Calls the callable stored for the message's event and client with the
    // event's arguments; nothing without one, for an id above 38, or when the
    // message gives no arguments (a text box payload without its separator).
    // A script error is printed and cleared.
    void callClientCallback(const QuvClusterClientMessage& message, const char* payload, std::size_t payloadSize);
    // The bit of the client whose callback is running; 1 outside a callback.
    std::uint64_t eventSourceMask() const { return _eventSourceMask; }

private:
    void forward(int command, int param1, int param2, float x, float y, float z, float q, std::uint64_t mask);

    Sink _sink;
    unsigned _clientCount;
    std::uint64_t _mask = ~std::uint64_t(0);
    std::uint64_t _eventSourceMask = 1;
    // One reference held to each stored callable, by event id and client index.
    PyObject* _callbacks[EVENT_COUNT][QuvSharedBlockRecord::MAX_CLIENTS] = {};
};
