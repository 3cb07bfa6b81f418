#include "bridge/QuvIpcBlock.h"

#include "platform/ipc/SharedMemory.h"

#include <cstdio>
#include <cstring>

namespace QuvPython {

void CommandFromIpcRecord(QuvIpcCommand& command, const QuvIpcRecord& shared)
{
    // One copy: the writer may change the shared record meanwhile, and the
    // command must not see two versions of it.
    QuvIpcRecord copy;
    std::memcpy(&copy, &shared, sizeof(copy));
    std::memcpy(command.text, copy.message, sizeof(copy.message));
    command.text[sizeof(copy.message)] = '\0';
    QuvCommandRecord& record = command.record;
    record.command = copy.command;
    record.param1 = copy.param1;
    record.param2 = copy.param2;
    record.x = copy.x;
    record.y = copy.y;
    record.z = copy.z;
    record.q = copy.q;
    record.message = command.text;
    record.messageSize = static_cast<std::int32_t>(strnlen(command.text, sizeof(copy.message)));
}

} // namespace QuvPython

namespace {

std::int32_t loadCount(const std::int32_t* count) { return __atomic_load_n(count, __ATOMIC_ACQUIRE); }

bool validCount(std::int32_t count) { return count >= 0 && count <= QuvIpcBlock::MaxRecords; }

} // namespace

std::string QuvIpcBlock::name(std::int64_t processId) { return "Quvane5_x64_IPC_" + std::to_string(processId); }

QuvIpcBlock::QuvIpcBlock() : _count(nullptr) {}

QuvIpcBlock::~QuvIpcBlock() { close(); }

int QuvIpcBlock::open(std::int64_t processId)
{
    close();
    const std::string blockName = name(processId);
    quv::ipc::SharedMemoryOptions options;
    options.existing = quv::ipc::ExistingObject::Open;
    options.sizeCheck = quv::ipc::SizeCheck::AtLeast;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::IfCreated;
    _memory = quv::ipc::SharedMemory::open(blockName, Size, options);
    if (!_memory)
    {
        std::fprintf(stderr,
                     "** WARNING: Failed to open command block %s (it must be this user's, private, "
                     "and at least %zu bytes)\n",
                     blockName.c_str(), Size);
        std::fflush(stderr);
        return OPEN_FAILED;
    }
    _count = &static_cast<QuvIpcBlockLayout*>(_memory->data())->count;
    if (_memory->created())
    {
        __atomic_store_n(_count, 0, __ATOMIC_RELEASE);
        return OPEN_CREATED;
    }
    return OPEN_EXISTING;
}

void QuvIpcBlock::close()
{
    _count = nullptr;
    _memory.reset();
}

QuvIpcBlockLayout* QuvIpcBlock::layout() const
{
    return _memory ? static_cast<QuvIpcBlockLayout*>(_memory->data()) : nullptr;
}

void QuvIpcBlock::reset()
{
    if (_count)
        __atomic_store_n(_count, 0, __ATOMIC_RELEASE);
}

void QuvIpcBlock::reportCorrupt(std::int32_t count) const
{
    std::fprintf(stderr, "** WARNING: Ignoring corrupt command block (count %d)\n", static_cast<int>(count));
    std::fflush(stderr);
}

int QuvIpcBlock::pump(const std::function<void(const QuvCommandRecord&)>& run)
{
    int ran = 0;
    std::int32_t done = 0;
    while (_count)
    {
        std::int32_t pending = loadCount(_count);
        if (!validCount(pending))
        {
            reportCorrupt(pending);
            __atomic_store_n(_count, 0, __ATOMIC_RELEASE);
            return ran;
        }
        if (done < pending)
        {
            QuvIpcCommand command;
            QuvPython::CommandFromIpcRecord(command, layout()->records[done]);
            ++done;
            ++ran;
            run(command.record);
            continue;
        }
        // Hand the slots back only when nothing was appended since the last
        // look; otherwise run the new records first.
        if (__atomic_compare_exchange_n(_count, &pending, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return ran;
    }
    return ran;
}
