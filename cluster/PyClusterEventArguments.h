#pragma once
// The arguments a master's script callback receives for an event that
// happened on a client, rebuilt from the client's message alone: the
// client's own event is gone by the time the master reads it.

#include "bridge/CommandRecord.h"
#include "cluster/QuvClusterClientMessage.h"

#include <cstddef>

// A new argument tuple for the message's event (the caller holds the
// interpreter lock); null for an event id that is not forwarded, for a text
// box payload that is not exactly old text, 0x1F, new text, or when the event
// object cannot be made.
PyObject* ClusterEventArguments(const QuvClusterClientMessage& message, const char* payload, std::size_t payloadSize);
