// A stand-in client for the launcher's tests: started as the launcher starts
// a client ({program, "-cluster_client", report}), it opens its shared block
// by its own process id and writes what it finds to "<report>.<pid>": its
// arguments, the block's fields and the block's mode. Then it waits, at most
// 20 s, until "<report>.stop" exists, so a test can end it either way.

#include "cluster/QuvSharedBlockRecord.h"
#include "platform/Encoding.h"
#include "platform/ipc/SharedMemory.h"
#include "tests/support/SharedObjectPath.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string report = argv[2];
    const long pid = static_cast<long>(::getpid());
    const std::string name = QuvSharedBlockRecord::clientBlockName(pid);
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    auto block = quv::ipc::SharedMemory::open(name, QuvSharedBlockRecord::SIZE, options);

    std::ofstream out(report + "." + std::to_string(pid));
    out << "argument " << argv[1] << "\n";
    if (!block)
        out << "no block\n";
    else
    {
        QuvSharedBlockRecord record = QuvSharedBlockRecord::decode(static_cast<const unsigned char*>(block->data()));
        struct stat info;
        int mode = ::stat(quvtest::sharedObjectPath(name).c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        char line[512];
        std::snprintf(line, sizeof line,
                      "flags 0x%x port %d index %u position %u master %08x name %s timeouts %u %u %u "
                      "process %s observer %s representation %u mode %o\n",
                      record.flags, record.port, record.clientIndex, record.position, record.masterAddress,
                      quv::toUtf8(record.clientNames[0]).c_str(), record.connectTimeout, record.frameTimeout,
                      record.syncTimeout, record.process == std::uint64_t(pid) ? "self" : "other",
                      quv::toUtf8(record.observerFile).c_str(), record.info.representation, mode);
        out << line;
    }
    out.close();
    std::ofstream(report + "." + std::to_string(pid) + ".done").close();

    for (int i = 0; i < 400; ++i)
    {
        if (::access((report + ".stop").c_str(), F_OK) == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 3;
}
