// Linked into every test program: before any test runs, the program gets
// names of its own for what the processes of one user otherwise share on the
// machine, so that tests running beside it (of this suite, of another suite
// or of another checkout) never meet it there:
// - the shared-memory objects (the cluster's blocks, its go mutex, the
//   profiler's and the HTML viewer's blocks) begin with "quvtest-<pid>-"
//   ($QUV_SHM_PREFIX, which platform/ipc puts before every name);
// - the mailbox inboxes and the pipes live in a fresh runtime folder
//   ($XDG_RUNTIME_DIR).
// The programs a test starts inherit both, so they meet the test and each
// other. A test program started by another test (the variable is set
// already) keeps its parent's names. The program that made them removes the
// folder and every object of its prefix when it exits.

#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedObjectList.h"

#include <cstdlib>
#include <string>

#include <ftw.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

class TestIsolation
{
public:
    TestIsolation()
    {
        if (std::getenv("QUV_SHM_PREFIX"))
            return;
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") +
                              "/quvtest-runtime-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        _runtimeFolder = pattern;
        _owner = ::getpid();
        _prefix = "quvtest-" + std::to_string(_owner) + "-";
        ::setenv("XDG_RUNTIME_DIR", _runtimeFolder.c_str(), 1);
        ::setenv("QUV_SHM_PREFIX", _prefix.c_str(), 1);
    }

    ~TestIsolation()
    {
        // A child forked without exec runs this too: the names are its parent's.
        if (_owner != ::getpid())
            return;
        // A test may have changed the variable; an empty prefix would list every object of the user.
        ::setenv("QUV_SHM_PREFIX", _prefix.c_str(), 1);
        for (const std::string& name : quv::ipc::sharedObjectNames(""))
            quv::ipc::SharedMemory::unlink(name);
        ::nftw(_runtimeFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    TestIsolation(const TestIsolation&) = delete;
    TestIsolation& operator=(const TestIsolation&) = delete;

private:
    std::string _runtimeFolder;
    std::string _prefix;
    pid_t _owner = -1;
};

const TestIsolation isolation;

} // namespace
