#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"

namespace {

QuvEngineState& state() { return QuvEngineState::get(); }

} // namespace

void Quv::Cluster_SetHandler(QuvClusterHandler* handler)
{
    // Hold the new handler first: it may be the one installed now.
    osg::ref_ptr<QuvClusterHandler> installed = handler;
    state().clusterHandler = installed;
    QuvGlobalState::get().clusterHandler = installed;
}

void Quv::Cluster_SetID(std::uint64_t id) { state().clusterId = id; }

std::uint64_t Quv::Cluster_GetID() { return state().clusterId; }

std::uint64_t Quv::Cluster_GetIDMask()
{
    std::uint64_t id = state().clusterId;
    return id == 0 ? 0 : std::uint64_t(1) << ((id - 1) % 64);
}

void Quv::Cluster_SetMask(std::uint64_t mask) { state().clusterMask = mask; }

std::uint64_t Quv::Cluster_GetMask() { return state().clusterMask; }

bool Quv::Cluster_IsRunning() { return state().clusterId != 0; }

bool Quv::Cluster_IsMaster() { return state().clusterId == 1; }

bool Quv::Cluster_IsClient() { return state().clusterId >= 2; }

bool Quv::Cluster_IsClientAndContext() { return Cluster_IsClient() && Context_Get() == 0; }
