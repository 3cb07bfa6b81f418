#pragma once
// quv::win::MessageQueue: the message queue of one thread. Other threads post
// messages to it, or send them and wait for the result; only the owning thread
// takes messages out. The Win32-style functions of WinApi.h give each thread
// one such queue and route window messages to it.

#include "platform/win/WinTypes.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace quv {
namespace win {

// The result slot of a sent message; the sender blocks on it until it is filled.
class SentReply
{
public:
    // Stores the result and wakes the sender; later calls change nothing.
    void complete(LRESULT result);
    // Blocks until `complete` ran; returns the stored result.
    LRESULT wait();

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _complete = false;
    LRESULT _result = 0;
};

// One entry of a queue: a posted message (no reply) or a sent one.
struct QueuedMessage
{
    MSG msg;
    std::shared_ptr<SentReply> reply;
};

class MessageQueue
{
public:
    MessageQueue() = default;
    // Closes the queue, so no sender stays blocked on it.
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Appends a posted message; false once the queue is closed.
    bool post(const MSG& msg);
    // Appends the message and blocks until the owner handled it; its result,
    // or 0 when the queue is or gets closed before the message was handled.
    // Must not be called by the owning thread (it would wait for itself).
    LRESULT send(const MSG& msg);
    // Marks a quit message with the exit code as pending. It is handed out
    // once no other message is queued; a second call replaces the exit code.
    // Ignored once the queue is closed.
    void postQuit(int exitCode);
    // The next entry in queue order into `out`, a pending quit (WM_QUIT with
    // the exit code as wParam) when nothing else is queued. When `wait` is
    // set, blocks until there is one; otherwise returns false when there is
    // none. Sent entries always leave the queue, since their reply is owed
    // exactly once; posted ones and the quit only when `remove` is set.
    bool next(QueuedMessage& out, bool wait, bool remove);
    // Refuses every later message and answers every waiting sender with 0.
    void close();

private:
    std::mutex _mutex;
    std::condition_variable _arrived;
    std::deque<QueuedMessage> _entries;
    bool _closed = false;
    bool _quitPending = false;
    int _exitCode = 0;
};

} // namespace win
} // namespace quv
