#include "tests/support/TwoMachineRig.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include <signal.h>
#include <unistd.h>

namespace quvtest {

namespace {

const double kCommandLimit = 15.0; // seconds for one `ip` command

std::string trimmed(const std::string& text)
{
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

TwoMachineRig::TwoMachineRig()
    : _master("quvA-" + std::to_string(::getpid())), _client("quvB-" + std::to_string(::getpid()))
{
}

TwoMachineRig::~TwoMachineRig() { tearDown(); }

std::string TwoMachineRig::ipProgram()
{
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (::access(path, X_OK) == 0)
            return path;
    return std::string();
}

bool TwoMachineRig::ip(const std::vector<std::string>& arguments, std::string& error) const
{
    TempDir output;
    ChildProcess command(ipProgram(), arguments);
    ChildResult result = ChildProcess::run(command, output.path(), kCommandLimit);
    if (result.exitCode == 0)
        return true;
    error = trimmed(result.err);
    if (error.empty())
        error = result.timedOut ? "ip timed out" : "ip exited with " + std::to_string(result.exitCode);
    return false;
}

bool TwoMachineRig::up(std::string& reason)
{
    if (_up)
        return true;
    if (ipProgram().empty())
    {
        reason = "no ip program";
        return false;
    }
    std::string ignored;
    // Namespaces of these names can only be left by an earlier process of
    // this id, which has ended; those of other ended processes were left by
    // rigs that were killed (a hang guard) before they could delete them.
    ip({"netns", "delete", _master}, ignored);
    ip({"netns", "delete", _client}, ignored);
    deleteOrphans();
    if (!ip({"netns", "add", _master}, reason))
        return false;
    _madeMaster = true;
    if (!ip({"netns", "add", _client}, reason))
        return false;
    _madeClient = true;
    const std::vector<std::vector<std::string>> steps = {
        {"-n", _master, "link", "add", "qva", "type", "veth", "peer", "name", "qvb", "netns", _client},
        {"-n", _master, "address", "add", std::string(kMasterAddress) + "/30", "dev", "qva"},
        {"-n", _client, "address", "add", std::string(kClientAddress) + "/30", "dev", "qvb"},
        {"-n", _master, "link", "set", "lo", "up"},
        {"-n", _client, "link", "set", "lo", "up"},
        {"-n", _master, "link", "set", "qva", "up"},
        {"-n", _client, "link", "set", "qvb", "up"},
    };
    for (const auto& step : steps)
        if (!ip(step, reason))
        {
            tearDown();
            return false;
        }
    _up = true;
    return true;
}

std::vector<std::string> TwoMachineRig::inMaster() const { return {ipProgram(), "netns", "exec", _master}; }

std::vector<std::string> TwoMachineRig::inClient() const { return {ipProgram(), "netns", "exec", _client}; }

void TwoMachineRig::deleteOrphans() const
{
    TempDir output;
    ChildProcess list(ipProgram(), {"netns", "list"});
    ChildResult result = ChildProcess::run(list, output.path(), kCommandLimit);
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::string name = line.substr(0, line.find(' '));
        if (name.size() < 6 || (name.compare(0, 5, "quvA-") != 0 && name.compare(0, 5, "quvB-") != 0))
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + 5, &end, 10);
        std::string ignored;
        if (end && *end == 0 && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ip({"netns", "delete", name}, ignored);
    }
}

void TwoMachineRig::tearDown()
{
    std::string ignored;
    // Deleting a namespace takes its end of the veth pair, and so the pair, with it.
    if (_madeMaster)
        ip({"netns", "delete", _master}, ignored);
    if (_madeClient)
        ip({"netns", "delete", _client}, ignored);
    _madeMaster = _madeClient = _up = false;
}

} // namespace quvtest
