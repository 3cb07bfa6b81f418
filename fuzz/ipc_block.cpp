// Bytes as the development environment's command block: a count from the
// first byte, the records from the rest (zero beyond it), and one pump. Every command must carry a
// message that ends in a zero byte at its size, at most 256 bytes; a record
// whose param2 is 1 appends one more record while the pump runs, as the
// environment may. No pump may run more than the block's 100 records, and
// each leaves the count at 0.

#include "bridge/QuvIpcBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

QuvIpcBlock& block()
{
    static QuvIpcBlock opened;
    if (!opened.isOpen() && opened.open(1000000000 + ::getpid()) == QuvIpcBlock::OPEN_FAILED)
        std::abort();
    return opened;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuvIpcBlock& ipc = block();
    QuvIpcBlockLayout* layout = ipc.layout();
    if (size == 0)
        return 0;
    // The first byte gives the count, mostly a valid one (101..111 are
    // corrupt), so that most inputs reach the records; the rest fills them.
    std::memset(layout, 0, QuvIpcBlock::Size);
    const std::size_t recordBytes = sizeof(layout->records);
    std::memcpy(layout->records, data + 1, size - 1 < recordBytes ? size - 1 : recordBytes);
    layout->count = data[0] % 112;
    const int ran = ipc.pump([layout](const QuvCommandRecord& record) {
        if (record.messageSize < 0 || record.messageSize > 256 || record.message[record.messageSize] != '\0' ||
            std::strlen(record.message) != static_cast<std::size_t>(record.messageSize))
            std::abort();
        const std::int32_t count = __atomic_load_n(&layout->count, __ATOMIC_ACQUIRE);
        if (record.param2 == 1 && count >= 0 && count < QuvIpcBlock::MaxRecords)
            __atomic_store_n(&layout->count, count + 1, __ATOMIC_RELEASE);
    });
    if (ran < 0 || ran > QuvIpcBlock::MaxRecords || *ipc.count() != 0)
        std::abort();
    return 0;
}
