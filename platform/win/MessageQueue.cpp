#include "platform/win/MessageQueue.h"

#include "platform/win/WinMessages.h"

#include <utility>

namespace quv {
namespace win {

void SentReply::complete(LRESULT result)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_complete)
        return;
    _complete = true;
    _result = result;
    _done.notify_all();
}

LRESULT SentReply::wait()
{
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _complete; });
    return _result;
}

MessageQueue::~MessageQueue()
{
    close();
}

bool MessageQueue::post(const MSG& msg)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_closed)
        return false;
    _entries.push_back(QueuedMessage{msg, nullptr});
    _arrived.notify_one();
    return true;
}

LRESULT MessageQueue::send(const MSG& msg)
{
    auto reply = std::make_shared<SentReply>();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_closed)
            return 0;
        _entries.push_back(QueuedMessage{msg, reply});
        _arrived.notify_one();
    }
    return reply->wait();
}

void MessageQueue::postQuit(int exitCode)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_closed)
        return;
    _quitPending = true;
    _exitCode = exitCode;
    _arrived.notify_one();
}

bool MessageQueue::next(QueuedMessage& out, bool wait, bool remove)
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (wait)
        _arrived.wait(lock, [this] { return !_entries.empty() || _quitPending || _closed; });
    if (!_entries.empty())
    {
        out = _entries.front();
        if (remove || out.reply)
            _entries.pop_front();
        return true;
    }
    if (_quitPending)
    {
        out = QueuedMessage{MSG{0, WM_QUIT, static_cast<WPARAM>(_exitCode), 0}, nullptr};
        if (remove)
            _quitPending = false;
        return true;
    }
    return false;
}

void MessageQueue::close()
{
    std::deque<QueuedMessage> unanswered;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _closed = true;
        unanswered.swap(_entries);
        _arrived.notify_all();
    }
    for (QueuedMessage& entry : unanswered)
        if (entry.reply)
            entry.reply->complete(0);
}

} // namespace win
} // namespace quv
