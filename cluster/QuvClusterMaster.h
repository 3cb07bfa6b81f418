#pragma once
// QuvClusterMaster: the master's connections to its clients and the buffer of
// script commands forwarded to them.
//
// Stand-in: the cluster is not built yet; nothing is sent.

#include "bridge/CommandRecord.h"

#include <cstdint>

class QuvClusterMaster
{
public:
    // Appends a copy of the record for the clients of the mask; sends the
    // buffer when it is full, when buffering is off or when flush is true.
    void sendCommand(const QuvCommandRecord& record, std::uint64_t mask, bool flush);
};
