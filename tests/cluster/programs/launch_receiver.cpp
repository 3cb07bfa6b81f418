// The receiving side of a launch on a client machine, for tests that run a
// master on another (network namespace) machine: it takes launch packets on
// UDP 6996 only from the master address it is given, hands each to a
// ClusterClientLauncher with the observer settings of its command line, and
// keeps the client blocks while the clients run.
//
//     quvtest_launch_receiver --master 10.231.107.1 [--runner PATH] [--seconds N]
//         [--observer] [--no-representation] [--no-other-observers]
//         [--connection-file PATH] [--name TEXT] [--colour 0xRRGGBB]
//         [--representation N] [--switch1] [--switch2]
//
// It prints "listening" once bound, one line per packet taken or ignored and
// the launcher's own lines, and exits 0 once every client it started has
// ended, 3 when the time limit (60 s by default) runs out first, 2 on a bad
// command line or when the port cannot be bound.

#include "cluster/ClusterClientLauncher.h"
#include "cluster/QuvClusterBytes.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/net/Net.h"
#include "platform/net/NetNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

const unsigned short LAUNCH_PORT = 6996;

class PrintingLauncher : public quv::ClusterClientLauncher
{
public:
    std::string runner;

protected:
    void output(const std::string& line) override
    {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    std::string launcherPath() const override { return runner; }
};

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    PrintingLauncher launcher;
    launcher.runner = quv::ipc::executableFolder() + "/../../bin/quvrun";
#ifdef QUVTEST_RUNNER
    launcher.runner = QUVTEST_RUNNER;
#endif
    std::uint32_t master = 0;
    double seconds = 60.0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--master" && hasValue)
        {
            if (!quv::net::parseDottedAddress(argv[++i], master))
                return 2;
        }
        else if (option == "--runner" && hasValue)
            launcher.runner = argv[++i];
        else if (option == "--seconds" && hasValue)
            seconds = std::atof(argv[++i]);
        else if (option == "--observer")
            launcher.observer = true;
        else if (option == "--no-representation")
            launcher.showRepresentation = false;
        else if (option == "--no-other-observers")
            launcher.seeOtherObservers = false;
        else if (option == "--connection-file" && hasValue)
            launcher.connectionFile = quv::toWide(argv[++i]);
        else if (option == "--name" && hasValue)
            launcher.displayName = argv[++i];
        else if (option == "--colour" && hasValue)
            launcher.colour = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        else if (option == "--representation" && hasValue)
            launcher.representation = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        else if (option == "--switch1")
            launcher.infoSwitch1 = true;
        else if (option == "--switch2")
            launcher.infoSwitch2 = true;
        else
        {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", option.c_str());
            return 2;
        }
    }
    if (master == 0)
    {
        std::fprintf(stderr, "--master is required\n");
        return 2;
    }

    quv::net::SocketHandle socket = quv::net::openSocket(quv::net::SocketKind::Datagram);
    quv::net::setOption(socket, quv::net::SocketOption::ReuseAddress, 1);
    quv::net::Endpoint any;
    any.port = LAUNCH_PORT;
    if (socket == quv::net::kNoSocket || !quv::net::bindSocket(socket, any))
    {
        std::fprintf(stderr, "cannot bind UDP %u\n", LAUNCH_PORT);
        return 2;
    }
    say("listening");

    const std::uint64_t deadline = quv::net::tickMilliseconds() + static_cast<std::uint64_t>(seconds * 1000.0);
    std::set<long> seen;
    std::set<long> running;
    bool launched = false;
    int exitCode = 3;
    while (quv::net::tickMilliseconds() < deadline)
    {
        for (auto it = running.begin(); it != running.end();)
            it = quv::ipc::reapChild(*it) ? running.erase(it) : std::next(it);
        if (launched && running.empty())
        {
            exitCode = 0;
            break;
        }
        if (quv::net::waitFor(socket, quv::net::kReadable, 100) <= 0)
            continue;
        unsigned char bytes[QuvClusterLaunchPacket::SIZE + 1];
        quv::net::Endpoint from;
        std::size_t fullSize = 0;
        long read = quv::net::receiveFunction()(socket, bytes, sizeof bytes, false, &from, &fullSize);
        if (read < 0)
            continue;
        QuvClusterLaunchPacket packet;
        // Only the configured master may start programs on this machine.
        if (from.address != master)
        {
            say("ignored launch packet from " + quv::net::dottedAddress(from.address));
            continue;
        }
        if (!QuvClusterLaunchPacket::decode(bytes, fullSize, packet))
        {
            say("ignored malformed launch packet of " + std::to_string(fullSize) + " bytes");
            continue;
        }
        say("launch packet from " + quv::net::dottedAddress(from.address));
        launcher.launch(packet, quv::wire::hostAddress(from.address), false);
        for (long pid : launcher.clientProcesses())
            if (seen.insert(pid).second)
                running.insert(pid);
        launched = launched || !running.empty();
    }
    quv::net::closeSocket(socket);
    return exitCode;
}
