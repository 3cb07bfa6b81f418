#include "cluster/QuvClusterPorts.h"

QuvClusterPorts QuvClusterPorts::forClient(std::uint16_t masterPort, unsigned position, bool onMasterMachine)
{
    unsigned pair = position + (onMasterMachine ? 1 : 0);
    QuvClusterPorts ports;
    ports.clientListen = static_cast<std::uint16_t>(masterPort + 2 * pair);
    ports.master = masterPort;
    ports.clientSync = static_cast<std::uint16_t>(masterPort + 2 * pair + 1);
    ports.masterSync = static_cast<std::uint16_t>(masterPort + 1);
    return ports;
}
