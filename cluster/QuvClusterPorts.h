#pragma once
// QuvClusterPorts: the four ports of one client, which the master and the
// client work out on their own from the master port P. The master holds P
// and P + 1; the k-th client of a machine takes the next free pair, and on
// the master's own machine the first pair is the master's.

#include <cstdint>

struct QuvClusterPorts
{
    static constexpr std::uint32_t kLoopback = 0x7F000001; // 127.0.0.1, host order

    std::uint16_t clientListen = 0; // the client's TCP port
    std::uint16_t master = 0;       // P
    std::uint16_t clientSync = 0;   // the client's UDP port for the master's datagrams
    std::uint16_t masterSync = 0;   // the master's UDP port for the clients' datagrams

    // The ports of the client at position k among the clients of its machine.
    static QuvClusterPorts forClient(std::uint16_t masterPort, unsigned position, bool onMasterMachine);
};
