#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"

void Quv::Cluster_SetHandler(QuvClusterHandler* handler)
{
    // Hold the new handler first: it may be the one installed now.
    osg::ref_ptr<QuvClusterHandler> installed = handler;
    engineState().clusterHandler = installed;
    QuvGlobalState::get().clusterHandler = installed;
}

void Quv::Cluster_SetID(std::uint64_t id) { engineState().clusterId = id; }

std::uint64_t Quv::Cluster_GetID() { return engineState().clusterId; }

std::uint64_t Quv::Cluster_GetIDMask()
{
    std::uint64_t id = engineState().clusterId;
    return id == 0 ? 0 : std::uint64_t(1) << ((id - 1) % 64);
}

void Quv::Cluster_SetMask(std::uint64_t mask) { engineState().clusterMask = mask; }

std::uint64_t Quv::Cluster_GetMask() { return engineState().clusterMask; }

bool Quv::Cluster_IsRunning() { return engineState().clusterId != 0; }

bool Quv::Cluster_IsMaster() { return engineState().clusterId == 1; }

bool Quv::Cluster_IsClient() { return engineState().clusterId >= 2; }

bool Quv::Cluster_IsClientAndContext() { return Cluster_IsClient() && Context_Get() == 0; }
