#include "scene/AsyncRequestHandler.h"


AsyncRequestHandler::AsyncRequestHandler() = default;

AsyncRequestHandler::~AsyncRequestHandler()
{
    stop();
}

void AsyncRequestHandler::start()
{
    stop();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = false;
    }
    _thread = std::thread(&AsyncRequestHandler::threadMain, this);
}

void AsyncRequestHandler::stop()
{
    if (!_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    cancelAll();
    _wake.notify_all();
    _thread.join();
    releaseFinished();
}

void AsyncRequestHandler::addRequest(AsyncRequest* request)
{
    if (!request)
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.emplace_back(request);
    }
    _wake.notify_one();
}

void AsyncRequestHandler::removeRequest(AsyncRequest* request)
{
    std::list<osg::ref_ptr<AsyncRequest>> removed;
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto entry = _queue.begin(); entry != _queue.end();)
    {
        auto next = std::next(entry);
        if (*entry == request)
            removed.splice(removed.end(), _queue, entry);
        entry = next;
    }
    if (_current == request)
        _current->cancel();
}

void AsyncRequestHandler::cancelAll()
{
    std::list<osg::ref_ptr<AsyncRequest>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    dropped.swap(_queue);
    if (_current)
        _current->cancel();
}

void AsyncRequestHandler::releaseFinished()
{
    std::vector<osg::ref_ptr<AsyncRequest>> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        finished.swap(_finished);
    }
}

void AsyncRequestHandler::onRequestDone(AsyncRequest*) {}

void AsyncRequestHandler::onThreadStart() {}

void AsyncRequestHandler::onThreadExit() {}

void AsyncRequestHandler::threadMain()
{
    onThreadStart();
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;)
    {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_stop)
            break;
        // osg::ref_ptr has no move: references are swapped, so that the
        // worker never drops one.
        _current.swap(_queue.front());
        _queue.pop_front();
        AsyncRequest* request = _current.get();
        lock.unlock();
        request->run();
        onRequestDone(request);
        lock.lock();
        _finished.emplace_back();
        _finished.back().swap(_current);
    }
    // Requests still queued are cancelled and handed back, not released here.
    for (osg::ref_ptr<AsyncRequest>& request : _queue)
    {
        request->cancel();
        _finished.emplace_back();
        _finished.back().swap(request);
    }
    _queue.clear();
    lock.unlock();
    onThreadExit();
}
