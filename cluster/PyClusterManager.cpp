#include "cluster/PyClusterManager.h"

PyClusterManager& PyClusterManager::instance()
{
    static PyClusterManager manager;
    return manager;
}

// Stand-in: no cluster can be configured yet, so the run goes on without one.
bool PyClusterManager::startup(unsigned, const std::string&)
{
    _role = ROLE_NONE;
    return true;
}

void PyClusterManager::shutdown() { _role = ROLE_NONE; }

bool PyClusterManager::receiveInitialization() { return false; }

void PyClusterManager::finishLoading(double) {}

void PyClusterManager::runObserverScript() {}

void PyClusterManager::frameStep() {}

void PyClusterManager::syncFrame() {}

std::uint64_t PyClusterManager::clientMaskByName(const char*) const { return 0; }

const char* PyClusterManager::clientName(std::uint64_t) const { return nullptr; }

int PyClusterManager::clientUser(std::uint64_t) const { return -1; }

void PyClusterManager::handleMasterMessage(const QuvCommandRecord&) {}

void PyClusterManager::setForwardedEvent(const QuvCommandRecord&) {}

void PyClusterManager::checkCommandCount(const QuvCommandRecord&) {}

void PyClusterManager::setClientEventCallback(int, int, std::uint64_t, PyObject*) {}
