// Cost of one cluster frame on loopback, master and clients in this process:
// the master's end-of-frame record and flush, the clients reading up to it,
// and the barrier on both sides. Frames are empty or carry 1,000 forwarded
// 64-byte records; 1, 2 or 3 clients. Microseconds per frame.

#include "cluster/QuvClusterClient.h"
#include "cluster/QuvClusterClock.h"
#include "cluster/QuvClusterMaster.h"
#include "cluster/QuvClusterRecords.h"
#include "core/Quv.h"
#include "tests/support/FakeClusterMaster.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_frame{1};
int benchFrame() { return g_frame.load(); }

// A client that follows the master until its quit.
void follow(QuvSharedBlockRecord block)
{
    QuvClusterClient client;
    if (!client.start(block))
        return;
    QuvCommandRecord record;
    while (client.nextCommand(record, 5000) && record.command != QuvClusterRecords::COMMAND_QUIT)
        if (record.command == QuvClusterRecords::COMMAND_END_OF_FRAME)
            client.syncFrame(5000);
}

void BM_ClusterFrame(benchmark::State& state)
{
    const unsigned clients = static_cast<unsigned>(state.range(0));
    const int records = static_cast<int>(state.range(1));
    QuvClusterClock::setFrameSource(&benchFrame);
    Quv::instance()->Option_Set("quv.cluster.master.buffer_flush_size", "65536", false);

    QuvSharedBlockRecord configuration;
    configuration.port = static_cast<std::int16_t>(quvtest::freePortBlock(2 + 2 * clients));
    configuration.flags = QuvSharedBlockRecord::FLAG_VALID | QuvSharedBlockRecord::FLAG_MASTER |
                          QuvSharedBlockRecord::FLAG_SYNC;
    configuration.clientCount = clients;
    for (unsigned i = 0; i < clients; ++i)
    {
        configuration.clientAddresses[i] = 0x7F000001;
        configuration.clientNames[i] = u"localhost";
    }
    std::vector<std::thread> threads;
    {
        QuvClusterMaster master;
        master.setLocalLaunch([&](const QuvClusterLaunchPacket& packet) {
            for (unsigned i = 0; i < clients; ++i)
                threads.emplace_back(follow, QuvSharedBlockRecord::launchedClient(packet, 0x7F000001, i, i));
        });
        if (!master.start(configuration, u"bench.py"))
        {
            state.SkipWithError("the cluster did not start");
            for (std::thread& thread : threads)
                thread.join();
            return;
        }
        // 40 header bytes and a message of 23 bytes and its NUL: 64 bytes.
        const std::string text(23, 'x');
        QuvCommandRecord print;
        print.command = 87;
        print.message = text.c_str();
        print.messageSize = static_cast<int>(text.size());
        for (auto _ : state)
        {
            for (int i = 0; i < records; ++i)
                master.sendCommand(print, ~std::uint64_t(0), false);
            master.endFrame();
            if (!master.syncFrame(5000, false))
                state.SkipWithError("a barrier failed");
            ++g_frame;
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    QuvClusterClock::setFrameSource(nullptr);
    state.SetLabel(std::to_string(clients) + " client(s), " + std::to_string(records) + " records a frame");
}
BENCHMARK(BM_ClusterFrame)
    ->ArgsProduct({{1, 2, 3}, {0, 1000}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
