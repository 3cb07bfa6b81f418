#pragma once
// QuvClusterClientMessageHandler: receives the messages the master accepts
// from its clients.

#include "cluster/QuvClusterClientMessage.h"

#include <cstddef>

class QuvClusterClientMessageHandler
{
public:
    virtual ~QuvClusterClientMessageHandler() = default;
    // One accepted message; the payload ("" when none) is followed by a zero byte.
    virtual void handleClientMessage(const QuvClusterClientMessage& message, const char* payload,
                                     std::size_t payloadSize) = 0;
};
