#include "cluster/ClusterClientLauncher.h"

#include "cluster/QuvClusterBytes.h"
#include "cluster/QuvSharedBlockRecord.h"
#include "events/sockets/QuvSocket.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedObjectList.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quv {

struct ClusterClientLauncher::Client
{
    std::unique_ptr<ipc::SharedMemory> block;
    long pid = 0;

    unsigned char* bytes() const { return static_cast<unsigned char*>(block->data()); }
};

namespace {

const char* const CLIENT_BLOCK_PREFIX = "Quvane5ClusterClientSharedMem_";

ipc::SharedMemoryOptions clientBlockOptions()
{
    ipc::SharedMemoryOptions options;
    // A block of this name belonged to an earlier process of the same id,
    // which is gone now that the id is our new child's.
    options.existing = ipc::ExistingObject::Replace;
    options.sizeCheck = ipc::SizeCheck::Exactly;
    options.unlinkOnClose = ipc::UnlinkOnClose::Always;
    return options;
}

void removeOrphanedBlocks()
{
    const std::string prefix = CLIENT_BLOCK_PREFIX;
    for (const std::string& name : ipc::sharedObjectNames(prefix))
    {
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (end && *end == 0 && pid > 0 && !ipc::processExists(pid))
            ipc::SharedMemory::unlink(name);
    }
}

std::string formatted(const char* format, int value)
{
    char line[256];
    std::snprintf(line, sizeof line, format, value);
    return line;
}

} // namespace

ClusterClientLauncher::ClusterClientLauncher() { removeOrphanedBlocks(); }

ClusterClientLauncher::~ClusterClientLauncher()
{
    for (const auto& client : _clients)
        ipc::reapChild(client->pid);
    reapDetached();
}

void ClusterClientLauncher::redirectOutput(int outputFd, int errorFd)
{
    _outputFd = outputFd;
    _errorFd = outputFd < 0 ? -1 : (errorFd < 0 ? outputFd : errorFd);
}

void ClusterClientLauncher::output(const std::string&) {}

std::string ClusterClientLauncher::launcherPath() const { return ipc::executableFolder() + "/quvrun"; }

std::vector<long> ClusterClientLauncher::clientProcesses() const
{
    std::vector<long> pids;
    for (const auto& client : _clients)
        pids.push_back(client->pid);
    return pids;
}

void ClusterClientLauncher::launch(const QuvClusterLaunchPacket& packet, std::uint32_t masterAddress, bool)
{
    terminateClients();
    reapDetached();
    if (!_clients.empty())
    {
        output("** Launch command was received while already running a cluster, ignoring message\r\n");
        return;
    }
    // This installation is the only one: a master of the other bitness gets
    // this runner too.
    const std::string program = launcherPath();
    const std::string script = toUtf8(packet.scriptPath);
    if (packet.kind != QuvClusterLaunchPacket::KIND_START_CLIENTS)
    {
        startOnce({program, script});
        return;
    }
    const std::vector<std::string> arguments = {program, "-cluster_client", script};
    unsigned position = 0;
    for (unsigned index = 0; index < QuvSharedBlockRecord::MAX_CLIENTS; ++index)
        if (packet.mask & (std::uint64_t(2) << index))
            startClient(packet, masterAddress, index, position++, arguments);
}

std::uint32_t ClusterClientLauncher::blockFlags(const QuvClusterLaunchPacket& packet) const
{
    std::uint32_t flags = (packet.flags & QuvClusterLaunchPacket::FLAG_SYNC) | QuvSharedBlockRecord::FLAG_VALID;
    flags |= packet.flags & QuvClusterLaunchPacket::FLAG_GPU_SYNC;
    if (observer)
    {
        flags |= QuvSharedBlockRecord::FLAG_OBSERVER;
        if (showRepresentation)
            flags |= QuvSharedBlockRecord::FLAG_SHOW_REPRESENTATION;
        if (seeOtherObservers)
            flags |= QuvSharedBlockRecord::FLAG_OBSERVER_ROOT_VISIBLE;
    }
    return flags;
}

QuvClusterClientInfo ClusterClientLauncher::infoRecord() const
{
    QuvClusterClientInfo info;
    info.observerSwitches = (infoSwitch1 ? 1u : 0u) | (infoSwitch2 ? 2u : 0u);
    info.representation = representation;
    info.colour = colour;
    info.displayName = displayName.empty() ? QuvSocket::GetHostName() : displayName;
    return info;
}

void ClusterClientLauncher::startClient(const QuvClusterLaunchPacket& packet, std::uint32_t masterAddress,
                                        unsigned index, unsigned position, const std::vector<std::string>& arguments)
{
    int error = 0;
    std::unique_ptr<ipc::HeldProcess> process = ipc::HeldProcess::start(arguments[0], arguments, _outputFd, _errorFd, error);
    if (!process)
    {
        output(formatted("** Failed to launch client client process: %d\r\n", error));
        return;
    }
    auto client = std::make_unique<Client>();
    client->pid = process->pid();
    client->block = ipc::SharedMemory::open(QuvSharedBlockRecord::clientBlockName(client->pid),
                                            QuvSharedBlockRecord::SIZE, clientBlockOptions());
    if (!client->block)
    {
        output(formatted("** Failed to allocate shared memory for client process: %d\r\n", errno));
        // Released all the same: without a block the client ends at its start-up.
        process->release();
        _detached.push_back(client->pid);
        return;
    }
    QuvSharedBlockRecord record = QuvSharedBlockRecord::launchedClient(packet, masterAddress, index, position);
    record.flags = blockFlags(packet);
    record.process = static_cast<std::uint64_t>(client->pid);
    if (observer)
    {
        std::error_code failed;
        std::filesystem::path file(toUtf8(connectionFile));
        if (!connectionFile.empty() && std::filesystem::is_regular_file(file, failed))
            record.observerFile = connectionFile;
        record.info = infoRecord();
    }
    record.encode(client->bytes());
    process->release();
    _clients.push_back(std::move(client));
}

void ClusterClientLauncher::startOnce(const std::vector<std::string>& arguments)
{
    int error = 0;
    std::unique_ptr<ipc::HeldProcess> process = ipc::HeldProcess::start(arguments[0], arguments, _outputFd, _errorFd, error);
    if (!process)
    {
        output(formatted("** Failed to launch client client process: %d\r\n", error));
        return;
    }
    process->release();
    _detached.push_back(process->pid());
}

void ClusterClientLauncher::terminateClients()
{
    for (auto it = _clients.begin(); it != _clients.end();)
    {
        const unsigned char* bytes = (*it)->bytes();
        bool flagged = quv::wire::getU32(bytes + QuvSharedBlockRecord::OFFSET_FLAGS) & QuvSharedBlockRecord::FLAG_TERMINATE;
        if (!flagged || quv::wire::getU64(bytes + QuvSharedBlockRecord::OFFSET_PROCESS) == 0)
        {
            ++it;
            continue;
        }
        ipc::killChild((*it)->pid);
        it = _clients.erase(it);
        output("** Cluster client process was forcefully terminated\r\n");
    }
}

void ClusterClientLauncher::reapDetached()
{
    for (auto it = _detached.begin(); it != _detached.end();)
        it = ipc::reapChild(*it) ? _detached.erase(it) : it + 1;
}

} // namespace quv
