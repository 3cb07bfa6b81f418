#pragma once
// The link to the external frame-profiler tool.
//
// For a process with id P the link meets the tool through three named
// objects: the shared block "Quvane5_x64_PROFILER_P" (the paused byte and a
// queue of frame records), its mutex "..._MUTEX" and the pipe pair "..._PIPE".
// The engine appends one record per frame; the tool empties the queue. Over
// the pipe the tool pauses and resumes the engine and selects draw calls;
// the engine answers with the paused frame's JSON. Messages in both
// directions are a 16-byte header (int32 type, 4 unused bytes, int64 payload
// length) followed by the payload. The tool lives in another process, so
// everything it sends or writes is bounded here: payloads above
// `maxPayload` close the link, the queue's mutex is waited for at most
// 100 ms, every message write gives up (and closes the link) after 5 s, and
// a link that breaks during a pause ends the pause.

#include "core/Referenced.h"
#include "platform/ipc/Pipe.h"

#include <osg/ref_ptr>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quv {

namespace ipc {
class SharedMemory;
class SharedMutex;
} // namespace ipc

// Message types of the pipe.
enum ProfilerMessage : std::int32_t
{
    PROFILER_ENTERED_PAUSE = 1, // engine -> tool, no payload
    PROFILER_LEFT_PAUSE = 2,    // engine -> tool, no payload
    PROFILER_PAUSE = 3,         // tool -> engine
    PROFILER_RESUME = 4,        // tool -> engine
    PROFILER_SELECT_CALL = 5,   // tool -> engine, uint64 call, only inside a pause
    PROFILER_VIEW_MODE = 6,     // tool -> engine, int32 flags of re-rendered paused frames
    PROFILER_VIEW_FLAGS = 7,    // tool -> engine, int32 flags of ordinary frames
    PROFILER_FRAME_JSON = 10,   // engine -> tool, text and a zero byte
    PROFILER_SELECTION_JSON = 11
};

// The shared block, little-endian, as the tool maps it.
struct ProfilerSharedBlock
{
    static constexpr std::size_t maxRecords = 300;
    static constexpr std::size_t recordSize = 168;

    std::uint8_t paused; // nonzero: the tool asks the engine to pause
    std::uint8_t unused[7];
    std::uint64_t count; // queued records, oldest first
    std::uint8_t records[maxRecords][recordSize];
};
static_assert(sizeof(ProfilerSharedBlock) == 50416, "the tool maps 50,416 bytes");

// The common part of both ends of the link: shared block, mutex, pipe and
// the reader thread that runs `run`.
class profiler : public Referenced
{
public:
    // The largest payload a message may announce.
    static constexpr std::int64_t maxPayload = 64 * 1024;

    // The shared-memory name for a process id; the mutex and pipe add
    // "_MUTEX" and "_PIPE".
    static std::string sharedMemoryName(std::int64_t processId);

    // Stops and joins the reader thread, clears the paused byte and closes everything.
    ~profiler() override;
    // The reader thread's loop.
    virtual void run() = 0;

    // Opens the shared block and its mutex for the process, or makes them
    // (only the maker zeroes the paused byte and the count and removes the
    // names at the end). False when either cannot be set up.
    bool openSharedMemory(std::int64_t processId);
    // Queues a 168-byte record under the mutex; false when the queue is full
    // (300) or the mutex stays taken for 100 ms (a hung tool): the record is dropped.
    bool addFrameRecord(const void* record);
    // Writes a message; false when the link is closed or the write fails or
    // takes longer than 5 s (the link is then closed).
    bool sendMessage(std::int32_t type, const void* payload, std::int64_t size);
    // Sends the text with its terminating zero byte.
    bool sendText(std::int32_t type, const std::string& text);
    // Reads one message into `lastType` and `payload`; false when the read
    // fails, or when the announced length is negative or above `maxPayload`
    // (the link is then closed and nothing is allocated).
    bool readMessage();

    // The shared block; null before `openSharedMemory`.
    ProfilerSharedBlock* shared() const { return _shared; }
    // Whether the shared paused byte is set.
    bool isPausedRequested() const;
    // Sets or clears the shared paused byte.
    void setPausedRequested(bool paused);
    // Whether the pipe is connected.
    bool isConnected() const { return _pipe->isConnected(); }
    // The pipe (for the reader loop and tests).
    Pipe& pipe() const { return *_pipe; }
    // The last message read.
    std::int32_t lastType() const { return _lastType; }
    const std::vector<std::uint8_t>& payload() const { return _payload; }

protected:
    profiler();
    // Starts the reader thread.
    void startReader();
    // Stops and joins the reader thread; the derived class calls it first
    // thing in its destructor, while `run` can still be called.
    void stopReader();

    std::atomic<bool> _stopping{false};
    std::string _pipeBase;
    osg::ref_ptr<Pipe> _pipe;

private:
    std::unique_ptr<ipc::SharedMemory> _memory;
    std::unique_ptr<ipc::SharedMutex> _mutex;
    ProfilerSharedBlock* _shared = nullptr;
    std::thread _readerThread;
    std::mutex _sendLock;
    std::int32_t _lastType = 0;
    std::vector<std::uint8_t> _payload;
};

// The engine's end of the link.
class profiler_client : public profiler
{
public:
    // What the pause loop asks of the engine, on the frame-loop thread.
    class PauseCallback
    {
    public:
        virtual ~PauseCallback() = default;
        // The engine just entered the pause.
        virtual void paused(profiler_client* link) = 0;
        // The tool selected another call, or changed the view mode.
        virtual void selectionChanged(profiler_client* link, std::uint64_t call) = 0;
    };

    // A link for this process: shared block, mutex, and a pipe to a tool
    // that answers within 5 s. Null (nothing left behind) otherwise.
    static profiler_client* create();
    // The same for any process id and pipe time-out (tests, the fuzz target).
    static profiler_client* create(std::int64_t processId, int timeoutMs);

    // A link over a connected pipe, without shared block or reader thread:
    // the caller runs `run` itself (the fuzz target).
    static profiler_client* attach(Pipe* connected);

    // Reads and dispatches messages until the link breaks or is stopped,
    // then clears `viewFlags` and the paused byte.
    void run() override;
    // Acts on the last message read, as the reader loop does.
    void dispatch();
    // Stays in the pause loop while the tool asks for a pause (see .cpp).
    void checkPaused(PauseCallback* callback);
    // Send the paused frame's JSON (10) and the selection's (11); only inside a pause.
    bool sendFrameJson(const std::string& text);
    bool sendSelectionJson(const std::string& text);

    // Whether the engine is inside the pause loop.
    bool inPause() const { return _inPause.load(); }
    // View flags for ordinary frames (0 after the link broke).
    std::int32_t viewFlags() const { return _viewFlags.load(); }
    // View mode of re-rendered paused frames.
    std::int32_t viewMode() const { return _viewMode.load(); }
    // The call the tool selected in this pause.
    std::uint64_t selectedCall() const { return _selectedCall.load(); }

    ~profiler_client() override;

private:
    profiler_client() = default;

    std::atomic<bool> _inPause{false};
    std::atomic<std::int32_t> _viewMode{2};
    std::atomic<std::int32_t> _viewFlags{0};
    std::atomic<std::uint64_t> _selectedCall{0};
};

} // namespace quv
