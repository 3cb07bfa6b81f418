#include "render/profiler/QuvProfilerClient.h"

#include "platform/Thread.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"

#include <cstring>

namespace quv {

namespace {

const int kMutexWaitMs = 100;
const int kWriteLimitMs = 5000;
const int kPipeTimeoutMs = 5000;
const int kPipeBufferSize = 4096;

struct MessageHeader
{
    std::int32_t type;
    std::int32_t unused;
    std::int64_t length;
};
static_assert(sizeof(MessageHeader) == 16, "the tool reads 16-byte headers");

} // namespace

// ---- profiler ------------------------------------------------------------------

std::string profiler::sharedMemoryName(std::int64_t processId)
{
    return "Quvane5_x64_PROFILER_" + std::to_string(processId);
}

profiler::profiler() : _pipe(new Pipe) {}

profiler::~profiler()
{
    stopReader();
    setPausedRequested(false);
    _pipe = nullptr;
}

void profiler::startReader()
{
    _readerThread = std::thread([this] { run(); });
}

void profiler::stopReader()
{
    if (!_readerThread.joinable())
        return;
    _stopping = true;
    // Cancelling is sticky, so one call releases the reader wherever it blocks.
    _pipe->cancel();
    _readerThread.join();
}

bool profiler::openSharedMemory(std::int64_t processId)
{
    const std::string name = sharedMemoryName(processId);
    _pipeBase = name + "_PIPE";
    ipc::SharedMemoryOptions options; // open or make; only the maker removes the names
    _memory = ipc::SharedMemory::open(name, sizeof(ProfilerSharedBlock), options);
    if (!_memory)
        return false;
    _mutex = ipc::SharedMutex::open(name + "_MUTEX", options);
    if (!_mutex)
    {
        _memory.reset();
        return false;
    }
    _shared = static_cast<ProfilerSharedBlock*>(_memory->data());
    if (_memory->created())
    {
        setPausedRequested(false);
        _shared->count = 0;
    }
    return true;
}

bool profiler::isPausedRequested() const
{
    return _shared && __atomic_load_n(&_shared->paused, __ATOMIC_ACQUIRE) != 0;
}

void profiler::setPausedRequested(bool paused)
{
    if (_shared)
        __atomic_store_n(&_shared->paused, static_cast<std::uint8_t>(paused ? 1 : 0), __ATOMIC_RELEASE);
}

bool profiler::addFrameRecord(const void* record)
{
    if (!_mutex)
        return false;
    const ipc::SharedMutex::LockResult locked = _mutex->lock(kMutexWaitMs);
    if (locked != ipc::SharedMutex::LockResult::Acquired && locked != ipc::SharedMutex::LockResult::Recovered)
        return false;
    // A count left out of range by a tool that died mid-write is reset.
    if (locked == ipc::SharedMutex::LockResult::Recovered && _shared->count > ProfilerSharedBlock::maxRecords)
        _shared->count = 0;
    bool queued = false;
    if (_shared->count < ProfilerSharedBlock::maxRecords)
    {
        std::memcpy(_shared->records[_shared->count], record, ProfilerSharedBlock::recordSize);
        ++_shared->count;
        queued = true;
    }
    _mutex->unlock();
    return queued;
}

bool profiler::sendMessage(std::int32_t type, const void* payload, std::int64_t size)
{
    if (size < 0)
        return false;
    std::vector<char> message(sizeof(MessageHeader) + static_cast<std::size_t>(size));
    const MessageHeader header = {type, 0, size};
    std::memcpy(message.data(), &header, sizeof(header));
    if (size > 0)
        std::memcpy(message.data() + sizeof(header), payload, static_cast<std::size_t>(size));
    std::lock_guard<std::mutex> lock(_sendLock);
    return _pipe->writeExactWithin(message.data(), message.size(), kWriteLimitMs);
}

bool profiler::sendText(std::int32_t type, const std::string& text)
{
    return sendMessage(type, text.c_str(), static_cast<std::int64_t>(text.size()) + 1);
}

bool profiler::readMessage()
{
    MessageHeader header;
    if (!_pipe->readExact(&header, sizeof(header), -1))
        return false;
    _lastType = header.type;
    if (header.length < 0 || header.length > maxPayload)
    {
        _payload.clear();
        _pipe->hangUp();
        return false;
    }
    _payload.resize(static_cast<std::size_t>(header.length));
    return header.length == 0 || _pipe->readExact(_payload.data(), _payload.size(), -1);
}

// ---- profiler_client -------------------------------------------------------------

profiler_client* profiler_client::create()
{
    return create(platform::currentProcessId(), kPipeTimeoutMs);
}

profiler_client* profiler_client::create(std::int64_t processId, int timeoutMs)
{
    osg::ref_ptr<profiler_client> client = new profiler_client;
    if (!client->openSharedMemory(processId) || !client->_pipe->open(true, client->_pipeBase, timeoutMs, kPipeBufferSize))
        return nullptr;
    client->startReader();
    return client.release();
}

profiler_client* profiler_client::attach(Pipe* connected)
{
    profiler_client* client = new profiler_client;
    client->_pipe = connected;
    return client;
}

profiler_client::~profiler_client()
{
    stopReader();
}

void profiler_client::run()
{
    while (!_stopping)
    {
        if (!_pipe->isConnected())
            break;
        if (!readMessage())
            continue;
        dispatch();
    }
    _viewFlags = 0;
    // A tool that went away must not leave the engine paused.
    setPausedRequested(false);
}

void profiler_client::dispatch()
{
    const std::vector<std::uint8_t>& data = payload();
    switch (lastType())
    {
    case PROFILER_PAUSE:
        setPausedRequested(true);
        break;
    case PROFILER_RESUME:
        setPausedRequested(false);
        break;
    case PROFILER_SELECT_CALL:
        if (_inPause && data.size() >= sizeof(std::uint64_t))
        {
            std::uint64_t call;
            std::memcpy(&call, data.data(), sizeof(call));
            _selectedCall = call;
        }
        break;
    case PROFILER_VIEW_MODE:
    case PROFILER_VIEW_FLAGS:
        if (data.size() >= sizeof(std::int32_t))
        {
            std::int32_t value;
            std::memcpy(&value, data.data(), sizeof(value));
            (lastType() == PROFILER_VIEW_MODE ? _viewMode : _viewFlags) = value;
        }
        break;
    default:
        break;
    }
}

// While the tool keeps the paused byte set, the frame loop stays here and
// re-renders the frame whenever the tool picks another call or view mode.
void profiler_client::checkPaused(PauseCallback* callback)
{
    if (!isPausedRequested())
        return;
    sendMessage(PROFILER_ENTERED_PAUSE, nullptr, 0);
    std::int32_t mode = _viewMode;
    _inPause = true;
    _selectedCall = 0;
    if (callback)
        callback->paused(this);
    std::uint64_t shown = 0;
    while (isPausedRequested())
    {
        const std::uint64_t selected = _selectedCall;
        if (callback && (selected != shown || _viewMode != mode))
        {
            mode = _viewMode;
            shown = selected;
            callback->selectionChanged(this, shown);
        }
        platform::yieldThread();
        platform::sleepSeconds(0.001);
    }
    _selectedCall = 0;
    _inPause = false;
    sendMessage(PROFILER_LEFT_PAUSE, nullptr, 0);
}

bool profiler_client::sendFrameJson(const std::string& text)
{
    return _inPause && sendText(PROFILER_FRAME_JSON, text);
}

bool profiler_client::sendSelectionJson(const std::string& text)
{
    return _inPause && sendText(PROFILER_SELECTION_JSON, text);
}

} // namespace quv
