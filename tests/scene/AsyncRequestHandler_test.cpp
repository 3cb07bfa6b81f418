// The worker of the asynchronous loader: requests run one at a time in queue
// order on the worker thread, and are released on the owner's thread only.

#include "scene/AsyncRequestHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the requests of one test saw: where they ran and where they died.
struct Journal
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> ran;
    std::vector<std::thread::id> runThreads;
    std::vector<std::thread::id> releaseThreads;
    bool open = true;      // a held request waits until this is true
    int running = 0;

    void waitUntil(const std::function<bool()>& condition)
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), condition));
    }

    // Lets the held requests go on.
    void openGate()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }

    // Checks what ran and that every request was released, all on this thread.
    void expectRanAndReleasedHere(const std::vector<std::string>& expectedRan, std::size_t released)
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(expectedRan, ran);
        EXPECT_EQ(released, releaseThreads.size());
        for (std::thread::id id : releaseThreads)
            EXPECT_EQ(std::this_thread::get_id(), id);
    }
};

class TestRequest : public AsyncRequest
{
public:
    TestRequest(Journal& journal, std::string name, bool held = false)
        : _journal(journal), _name(std::move(name)), _held(held)
    {
    }

    void run() override
    {
        std::unique_lock<std::mutex> lock(_journal.mutex);
        ++_journal.running;
        _journal.changed.notify_all();
        if (_held)
            _journal.changed.wait(lock, [this] { return _journal.open; });
        _journal.ran.push_back(_name + (isCancelled() ? " cancelled" : ""));
        _journal.runThreads.push_back(std::this_thread::get_id());
        --_journal.running;
        setDone();
        _journal.changed.notify_all();
    }

protected:
    ~TestRequest() override
    {
        std::lock_guard<std::mutex> lock(_journal.mutex);
        _journal.releaseThreads.push_back(std::this_thread::get_id());
    }

private:
    Journal& _journal;
    std::string _name;
    bool _held;
};

TEST(AsyncRequestHandler, RunsInQueueOrderOnOneThreadAndReleasesOnTheOwners)
{
    Journal journal;
    AsyncRequestHandler handler;
    handler.start();
    for (const char* name : {"a", "b", "c"})
        handler.addRequest(new TestRequest(journal, name));
    journal.waitUntil([&] { return journal.ran.size() == 3; });
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), journal.ran);
    EXPECT_NE(std::this_thread::get_id(), journal.runThreads[0]);
    EXPECT_EQ(journal.runThreads[0], journal.runThreads[2]);
    handler.releaseFinished();
    handler.stop();
    journal.expectRanAndReleasedHere({"a", "b", "c"}, 3u);
}

TEST(AsyncRequestHandler, RemovedRequestsDoNotRunAndARunningOneIsCancelled)
{
    Journal journal;
    journal.open = false;
    AsyncRequestHandler handler;
    handler.start();
    osg::ref_ptr<TestRequest> held = new TestRequest(journal, "held", true);
    osg::ref_ptr<TestRequest> queued = new TestRequest(journal, "queued");
    handler.addRequest(held.get());
    handler.addRequest(queued.get());
    journal.waitUntil([&] { return journal.running == 1; });

    handler.removeRequest(queued.get());
    handler.removeRequest(held.get());
    EXPECT_TRUE(held->isCancelled());
    EXPECT_FALSE(queued->isCancelled());
    // The owner lets go first; the worker hands its reference back.
    held = nullptr;
    queued = nullptr;
    journal.openGate();
    journal.waitUntil([&] { return journal.ran.size() == 1; });
    handler.stop();
    journal.expectRanAndReleasedHere({"held cancelled"}, 2u);
}

TEST(AsyncRequestHandler, StoppingDropsTheQueueAndWaitsForTheRunningRequest)
{
    Journal journal;
    journal.open = false;
    AsyncRequestHandler handler;
    handler.start();
    handler.addRequest(new TestRequest(journal, "held", true));
    handler.addRequest(new TestRequest(journal, "never"));
    journal.waitUntil([&] { return journal.running == 1; });
    std::thread opener([&journal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        journal.openGate();
    });
    handler.stop();
    opener.join();
    journal.expectRanAndReleasedHere({"held cancelled"}, 2u);
}

} // namespace
