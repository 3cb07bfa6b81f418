#pragma once
// PyClusterClientEventHandler: a client's forwarder of events to its master.
// Each event it receives becomes one client message: a request to activate
// the master's display (event 36), or the event's values laid out as the
// master reads them (key, mouse, GUI, window-size, move and character
// events). Other events send nothing. It receives only the events it is
// registered for.

#include "cluster/QuvClusterClientMessage.h"
#include "core/EventHandler.h"

#include <cstddef>
#include <functional>
#include <string>

class PyClusterClientEventHandler : public quv::EventHandler
{
public:
    // Sends one message with its payload (null when none).
    using Sink = std::function<void(const QuvClusterClientMessage& message, const unsigned char* payload,
                                    std::size_t payloadSize)>;

    explicit PyClusterClientEventHandler(Sink sink);

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override;

private:
    Sink _sink;
    QuvClusterClientMessage _message;
    std::string _payload;
};
