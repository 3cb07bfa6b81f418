#pragma once
// Two machines on one host for the cluster's tests: two network namespaces,
// quvA-<pid> (the master's machine) and quvB-<pid> (a client machine), joined
// by a veth pair made inside them, with 10.231.107.1/30 in A, 10.231.107.2/30
// in B and `lo` up in each. The addresses exist only inside the namespaces the
// test made, so nothing leaves them. Programs run in a machine through the
// command prefix of `inMaster` / `inClient` ("ip netns exec <name>"); they
// reach the X server through its file-system socket and share /dev/shm.
//
//     quvtest::TwoMachineRig rig;
//     std::string reason;
//     if (!rig.up(reason))
//         GTEST_SKIP() << "cannot create network namespaces: " << reason;
//
// Declare the rig before the processes that run in it: the processes end
// first (their holders kill only the groups they started), then the rig
// deletes both namespaces, also after a failed assertion.

#include <string>
#include <vector>

namespace quvtest {

class TwoMachineRig
{
public:
    static constexpr const char* kMasterAddress = "10.231.107.1";
    static constexpr const char* kClientAddress = "10.231.107.2";

    // Names the namespaces after this process; makes nothing yet.
    TwoMachineRig();
    // Deletes the namespaces this rig made.
    ~TwoMachineRig();
    TwoMachineRig(const TwoMachineRig&) = delete;
    TwoMachineRig& operator=(const TwoMachineRig&) = delete;

    // Makes both namespaces and the link between them; false with the reason
    // (the failing command's message) when the system does not allow it.
    bool up(std::string& reason);
    // Whether up succeeded.
    bool isUp() const { return _up; }

    const std::string& masterNamespace() const { return _master; }
    const std::string& clientNamespace() const { return _client; }
    // The command prefix that runs a program in the master's or the client's machine.
    std::vector<std::string> inMaster() const;
    std::vector<std::string> inClient() const;

    // The path of the `ip` program; empty when none is installed.
    static std::string ipProgram();

private:
    // Runs `ip` with the arguments (bounded); false with its error text.
    bool ip(const std::vector<std::string>& arguments, std::string& error) const;
    // Deletes rig namespaces ("quvA-<pid>", "quvB-<pid>") whose process has ended.
    void deleteOrphans() const;
    void tearDown();

    std::string _master;
    std::string _client;
    bool _madeMaster = false;
    bool _madeClient = false;
    bool _up = false;
};

} // namespace quvtest
