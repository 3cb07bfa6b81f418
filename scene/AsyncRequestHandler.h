#pragma once
// AsyncRequest and AsyncRequestHandler: one worker thread that runs requests
// one at a time in queue order.
//
// Threads: run() is the only request operation on the worker. The worker
// never lets go of a request: after running one it hands it back in the
// finished list, and the owner's thread releases it (releaseFinished, stop),
// so whatever a request holds (engine nodes with their plain main-thread
// counts, scene graphs) dies on that thread. The handler's operations belong
// to the owner's thread. The mutex guards the queue, the current request, the
// finished list and the stop flag, and is never held while a request runs.

#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class AsyncRequest : public quv::Referenced
{
public:
    // The work, on the worker thread; sets the done flag at its very end,
    // whatever the outcome.
    virtual void run() = 0;
    // Sets the cancelled flag; a running request may see it and stop early.
    virtual void cancel() { _cancelled = true; }

    // Whether cancel was called.
    bool isCancelled() const { return _cancelled; }
    // Whether run has finished (its results may be read from then on).
    bool isDone() const { return _done; }

protected:
    ~AsyncRequest() override = default;
    void setDone() { _done = true; }

private:
    std::atomic<bool> _cancelled{false};
    std::atomic<bool> _done{false};
};

class AsyncRequestHandler
{
public:
    AsyncRequestHandler();
    // Stops the worker.
    virtual ~AsyncRequestHandler();
    AsyncRequestHandler(const AsyncRequestHandler&) = delete;
    AsyncRequestHandler& operator=(const AsyncRequestHandler&) = delete;

    // Stops a running worker, then starts a new one.
    void start();
    // Drops the queue, cancels the running request, waits for the worker to
    // end (a running request completes first) and releases what it handed
    // back. Nothing without a worker.
    void stop();
    // Appends the request to the queue (referenced) and wakes the worker.
    void addRequest(AsyncRequest* request);
    // Takes every queue entry of the request out; cancels it when it runs.
    void removeRequest(AsyncRequest* request);
    // Empties the queue and cancels the running request.
    void cancelAll();
    // Releases the requests the worker has finished with.
    void releaseFinished();

protected:
    // Worker thread: after each request has run.
    virtual void onRequestDone(AsyncRequest* request);
    // Worker thread: first thing.
    virtual void onThreadStart();
    // Worker thread: last thing.
    virtual void onThreadExit();

private:
    void threadMain();

    bool _stop = false;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::list<osg::ref_ptr<AsyncRequest>> _queue;
    osg::ref_ptr<AsyncRequest> _current;
    std::vector<osg::ref_ptr<AsyncRequest>> _finished;
};
