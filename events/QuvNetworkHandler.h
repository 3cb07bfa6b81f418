#pragma once
// QuvNetworkHandler: the UDP receivers that NETWORK_EVENT handlers listen to.
// Stand-in: no socket is opened yet; the handler records the ports it was asked for.

#include "core/Referenced.h"

#include <set>

class QuvNetworkHandler : public quv::Referenced
{
public:
    // Opens a receiver on the port once.
    void listenPort(int port) { _ports.insert(port); }
    // The ports asked for so far.
    const std::set<int>& getPorts() const { return _ports; }

private:
    std::set<int> _ports;
};
