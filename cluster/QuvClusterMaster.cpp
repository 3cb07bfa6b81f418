#include "cluster/QuvClusterMaster.h"

// Stand-in: no client connection exists yet.
void QuvClusterMaster::sendCommand(const QuvCommandRecord&, std::uint64_t, bool) {}
