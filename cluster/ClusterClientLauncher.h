#pragma once
// quv::ClusterClientLauncher: turns one launch packet into running cluster
// clients on this machine. For every client the packet names it starts the
// runner with "-cluster_client" and the script, held; writes that process's
// shared block (its index, place, ports, master and time-outs); then lets it
// run. The master keeps one for the clients on its own machine. A launcher
// serves one cluster: while it holds client blocks it ignores new launches,
// unless those clients are flagged to be ended first (flag 0x40, set in their
// block from outside).

#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterLaunchPacket.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quv {

namespace ipc {
class SharedMemory;
}

class ClusterClientLauncher
{
public:
    // Removes the client blocks of this user whose process is gone (left by
    // a launcher that ended without cleaning up).
    ClusterClientLauncher();
    // Collects the clients that have ended and removes the names of the held
    // blocks; the clients that still run go on with their mapped blocks.
    virtual ~ClusterClientLauncher();
    ClusterClientLauncher(const ClusterClientLauncher&) = delete;
    ClusterClientLauncher& operator=(const ClusterClientLauncher&) = delete;

    // Starts the packet's clients with the master at that address (a.b.c.d
    // in the high to low bytes). Failures are reported through output() and
    // skip that client; a launch while clients are held starts nothing.
    // Descriptors are never inherited beyond 0 to 2, whatever the caller asks.
    void launch(const QuvClusterLaunchPacket& packet, std::uint32_t masterAddress, bool inheritHandles);
    // Ends the held clients whose block has flag 0x40 and drops their blocks.
    void terminateClients();
    // The ids of the held client processes, in launch order.
    std::vector<long> clientProcesses() const;

    // Observer settings (block flags 0x400, 0x1000, 0x2000 and the info record).
    bool observer = false;
    bool showRepresentation = true;
    bool seeOtherObservers = true;
    bool infoSwitch1 = false;
    bool infoSwitch2 = false;
    std::u16string connectionFile; // used only when it names an existing file
    std::string displayName;       // empty: the machine's name
    std::uint32_t colour = 0xFFFFFF;
    std::uint32_t representation = QuvClusterClientInfo::REPRESENTATION_AVATAR;

    // Gives the clients these descriptors as standard output and error (-1
    // for error: the output one); -1 for output stops redirecting. The
    // launcher does not own them.
    void redirectOutput(int outputFd, int errorFd);

protected:
    // A message line of the launcher; does nothing here.
    virtual void output(const std::string& line);
    // The runner program: "quvrun" in the folder of the running program.
    virtual std::string launcherPath() const;

private:
    struct Client;

    std::uint32_t blockFlags(const QuvClusterLaunchPacket& packet) const;
    QuvClusterClientInfo infoRecord() const;
    void startClient(const QuvClusterLaunchPacket& packet, std::uint32_t masterAddress, unsigned index,
                     unsigned position, const std::vector<std::string>& arguments);
    void startOnce(const std::vector<std::string>& arguments);
    void reapDetached();

    std::vector<std::unique_ptr<Client>> _clients;
    std::vector<long> _detached; // processes started outside a cluster, collected once ended
    int _outputFd = -1;
    int _errorFd = -1;
};

} // namespace quv
