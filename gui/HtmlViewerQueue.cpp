#include "gui/HtmlViewerQueue.h"

#include "core/QuvYieldManager.h"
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

// The names are removed by close, not by the last user of the mapping: by
// then a new queue of the same name may exist.
SharedMemoryOptions exclusiveOptions()
{
    SharedMemoryOptions options;
    options.existing = ExistingObject::Replace;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    return options;
}

} // namespace

std::string HtmlViewerQueue::lockName(const std::string& queueName) { return queueName + "_Lock"; }

HtmlViewerQueue::~HtmlViewerQueue() { close(); }

bool HtmlViewerQueue::open(const std::string& queueName)
{
    close();
    // Another user's object is never taken over, not even by root, who could remove it.
    if (quv::ipc::SharedMemory::ownedByOtherUser(queueName) ||
        quv::ipc::SharedMemory::ownedByOtherUser(lockName(queueName)))
        return false;
    auto channel = std::make_shared<Channel>();
    channel->block = quv::ipc::SharedMemory::open(queueName, kBlockSize, exclusiveOptions());
    if (channel->block)
        channel->lock = SharedMutex::open(lockName(queueName), exclusiveOptions());
    if (!channel->lock)
    {
        quv::ipc::SharedMemory::unlink(queueName);
        quv::ipc::SharedMemory::unlink(lockName(queueName));
        return false;
    }
    _channel = std::move(channel);
    _name = queueName;
    return true;
}

bool HtmlViewerQueue::lock(Channel& channel, Waiting waiting)
{
    SharedMutex::LockResult result;
    if (waiting == Waiting::LettingOthersRun)
    {
        QuvYieldScope yield;
        result = channel.lock->lock(kLockWaitMs);
    }
    else
        result = channel.lock->lock(kLockWaitMs);
    if (result == SharedMutex::LockResult::Acquired || result == SharedMutex::LockResult::Recovered)
        return true;
    osg::notify(osg::WARN) << "** WARNING: HTML viewer queue busy, command dropped" << std::endl;
    return false;
}

bool HtmlViewerQueue::push(int command, int a, int b, const std::string& text, Waiting waiting)
{
    // Held for the command: a script thread let in while it waits may close the queue.
    const std::shared_ptr<Channel> channel = _channel;
    if (!channel || !lock(*channel, waiting))
        return false;
    auto* block = static_cast<unsigned char*>(channel->block->data());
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
    channel->lock->unlock();
    return room;
}

void HtmlViewerQueue::clear(Waiting waiting)
{
    const std::shared_ptr<Channel> channel = _channel;
    if (!channel || !lock(*channel, waiting))
        return;
    writeInt32(static_cast<unsigned char*>(channel->block->data()), 0);
    channel->lock->unlock();
}

void HtmlViewerQueue::close()
{
    if (!_channel)
        return;
    quv::ipc::SharedMemory::unlink(_name);
    quv::ipc::SharedMemory::unlink(lockName(_name));
    _channel = nullptr;
    _name.clear();
}
