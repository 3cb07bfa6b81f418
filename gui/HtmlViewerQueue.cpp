#include "gui/HtmlViewerQueue.h"

#include "platform/Encoding.h"

#include <osg/Notify>

#include <cstdint>
#include <cstring>

namespace {

using quv::ipc::ExistingObject;
using quv::ipc::SharedMemoryOptions;
using quv::ipc::SharedMutex;

void writeInt32(unsigned char* at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t readInt32(const unsigned char* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

SharedMemoryOptions exclusiveOptions()
{
    SharedMemoryOptions options;
    options.existing = ExistingObject::Replace;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Always;
    return options;
}

} // namespace

std::string HtmlViewerQueue::lockName(const std::string& queueName) { return queueName + "_Lock"; }

bool HtmlViewerQueue::open(const std::string& queueName)
{
    close();
    // Another user's object is never taken over, not even by root, who could remove it.
    if (quv::ipc::SharedMemory::ownedByOtherUser(queueName) ||
        quv::ipc::SharedMemory::ownedByOtherUser(lockName(queueName)))
        return false;
    _block = quv::ipc::SharedMemory::open(queueName, kBlockSize, exclusiveOptions());
    if (_block)
        _lock = SharedMutex::open(lockName(queueName), exclusiveOptions());
    if (!_block || !_lock)
    {
        _lock = nullptr;
        _block = nullptr;
        return false;
    }
    return true;
}

bool HtmlViewerQueue::lock()
{
    const SharedMutex::LockResult result = _lock->lock(kLockWaitMs);
    if (result == SharedMutex::LockResult::Acquired || result == SharedMutex::LockResult::Recovered)
        return true;
    osg::notify(osg::WARN) << "** WARNING: HTML viewer queue busy, command dropped" << std::endl;
    return false;
}

bool HtmlViewerQueue::push(int command, int a, int b, const std::string& text)
{
    if (!isOpen() || !lock())
        return false;
    auto* block = static_cast<unsigned char*>(_block->data());
    const std::int32_t count = readInt32(block);
    // A count out of range (a viewer that died mid-write) is taken as full.
    const bool room = count >= 0 && count < kRecords;
    if (room)
    {
        unsigned char* record = block + 4 + kRecordSize * static_cast<std::size_t>(count);
        writeInt32(record, command);
        writeInt32(record + 4, a);
        writeInt32(record + 8, b);
        unsigned char* units = record + 12;
        std::memset(units, 0, kTextUnits * 2);
        const std::u16string wide = quv::toWide(text);
        const std::size_t length = std::min(wide.size(), kTextUnits - 1);
        for (std::size_t i = 0; i < length; ++i)
        {
            units[2 * i] = static_cast<unsigned char>(wide[i] & 0xFF);
            units[2 * i + 1] = static_cast<unsigned char>(wide[i] >> 8);
        }
        writeInt32(block, count + 1);
    }
    _lock->unlock();
    return room;
}

void HtmlViewerQueue::clear()
{
    if (!isOpen() || !lock())
        return;
    writeInt32(static_cast<unsigned char*>(_block->data()), 0);
    _lock->unlock();
}

void HtmlViewerQueue::close()
{
    _lock = nullptr;
    _block = nullptr;
}
