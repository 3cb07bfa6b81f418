#include "bridge/ClusterForwarding.h"

#include "bridge/SideRegisterSet.h"
#include "cluster/QuvClusterMaster.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace QuvPython {

namespace {

constexpr int kPushExtraArgs = 325;
constexpr unsigned kMaskBits = 64;

// Numbers the forwarders' lives, so a thread's records of an earlier one are
// dropped rather than taken for what the new clients hold.
std::atomic<std::uint64_t> g_lives{0};

// What one script thread has sent: per client (by mask bit) the registers as
// its own records left them, and the records of command 325 that wait for
// the command that takes them, each with the mask it was sent with.
struct ThreadRecords
{
    std::uint64_t life = 0;
    std::map<unsigned, SideRegisterSet> sent;
    std::deque<std::pair<OwnedRecord, std::uint64_t>> pushes;
};

thread_local ThreadRecords t_records;

ThreadRecords& threadRecords(std::uint64_t life)
{
    if (t_records.life != life)
    {
        t_records = ThreadRecords();
        t_records.life = life;
    }
    return t_records;
}

template <typename Visit>
void forEachClient(std::uint64_t targets, Visit visit)
{
    for (unsigned bit = 1; bit < kMaskBits; ++bit)
        if (targets & (std::uint64_t(1) << bit))
            visit(bit);
}

} // namespace

struct ClusterForwarder::State
{
    std::mutex lock; // the forwarding lock
    std::uint64_t life = 0;
    std::map<unsigned, SideRegisterSet> clientHas;

    // Sends the fills that bring every target's registers of the groups to
    // what the thread sent it; clients that need the same records get them once.
    void sendFills(ThreadRecords& mine, std::uint64_t targets, unsigned groups, const ClusterSend& send)
    {
        std::vector<std::pair<std::vector<OwnedRecord>, std::uint64_t>> batches;
        forEachClient(targets, [&](unsigned bit) {
            std::vector<OwnedRecord> fills = mine.sent[bit].fillsFor(clientHas[bit], groups);
            if (fills.empty())
                return;
            for (const OwnedRecord& fill : fills)
                clientHas[bit].store(fill.view());
            for (auto& batch : batches)
                if (batch.first == fills)
                {
                    batch.second |= std::uint64_t(1) << bit;
                    return;
                }
            batches.emplace_back(std::move(fills), std::uint64_t(1) << bit);
        });
        for (const auto& batch : batches)
            for (const OwnedRecord& fill : batch.first)
                send(fill.view(), batch.second, false);
    }
};

ClusterForwarder::ClusterForwarder() : _state(std::make_unique<State>()) { reset(); }

ClusterForwarder::~ClusterForwarder() = default;

void ClusterForwarder::forwardScriptCommand(const QuvCommandRecord& record, std::uint64_t mask, bool flush,
                                            std::uint64_t clients, const ClusterSend& send)
{
    std::lock_guard<std::mutex> hold(_state->lock);
    ThreadRecords& mine = threadRecords(_state->life);
    if (record.command == kPushExtraArgs)
    {
        mine.pushes.emplace_back(OwnedRecord(record), mask);
        return;
    }
    const std::uint64_t targets = mask & clients & ~std::uint64_t(1);
    if (TakesQueuedRecord(record.command) && !mine.pushes.empty())
    {
        const std::pair<OwnedRecord, std::uint64_t> push = std::move(mine.pushes.front());
        mine.pushes.pop_front();
        send(push.first.view(), push.second, false);
    }
    if (const unsigned groups = SideRegistersReadBy(record.command))
        _state->sendFills(mine, targets, groups, send);
    send(record, mask, flush);
    forEachClient(targets, [&](unsigned bit) {
        if (mine.sent[bit].store(record))
            _state->clientHas[bit].store(record);
    });
}

void ClusterForwarder::forwardEngineRecord(const QuvCommandRecord& record, std::uint64_t mask, bool flush,
                                           std::uint64_t clients, const ClusterSend& send)
{
    std::lock_guard<std::mutex> hold(_state->lock);
    send(record, mask, flush);
    forEachClient(mask & clients & ~std::uint64_t(1), [&](unsigned bit) { _state->clientHas[bit].store(record); });
}

void ClusterForwarder::reset()
{
    std::lock_guard<std::mutex> hold(_state->lock);
    _state->life = ++g_lives;
    _state->clientHas.clear();
}

ClusterForwarder& MasterForwarder()
{
    static ClusterForwarder forwarder;
    return forwarder;
}

namespace {

ClusterSend sendThrough(QuvClusterMaster& master)
{
    return [&master](const QuvCommandRecord& record, std::uint64_t mask, bool flush) {
        master.sendCommand(record, mask, flush);
    };
}

} // namespace

void ForwardScriptCommand(QuvClusterMaster& master, const QuvCommandRecord& record, std::uint64_t mask, bool flush)
{
    MasterForwarder().forwardScriptCommand(record, mask, flush, master.connectedMask(), sendThrough(master));
}

void ForwardEngineRecord(QuvClusterMaster& master, const QuvCommandRecord& record, std::uint64_t mask)
{
    MasterForwarder().forwardEngineRecord(record, mask, false, master.connectedMask(), sendThrough(master));
}

} // namespace QuvPython
