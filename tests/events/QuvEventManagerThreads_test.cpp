// Posting and name lookups from several threads; these must stay clean under
// ThreadSanitizer.

#include "events/QuvEventManager.h"

#include "core/EventIds.h"
#include "tests/events/EventTestHandlers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using eventtest::HubTest;

namespace {

constexpr int kThreads = 8;
constexpr int kPerThread = 2000;

// Carries who posted it and its place in that thread's posting order.
class SequencedEvent : public quv::Event
{
public:
    SequencedEvent(int threadIndex, int sequenceNumber)
        : Event(QUV_USER_EVENT), thread(threadIndex), sequence(sequenceNumber)
    {
    }
    int thread;
    int sequence;
};

// Checks each thread's events arrive in posting order, none missing.
class SequenceChecker : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        const auto* posted = dynamic_cast<const SequencedEvent*>(&event);
        ASSERT_NE(posted, nullptr);
        ASSERT_GE(posted->thread, 0);
        ASSERT_LT(posted->thread, kThreads);
        EXPECT_EQ(posted->sequence, next[posted->thread]) << "thread " << posted->thread;
        next[posted->thread] = posted->sequence + 1;
        ++received;
    }

    int next[kThreads] = {};
    int received = 0;
};

// Counts its calls; called from the main thread only, counted from anywhere.
class CountingHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override { ++calls; }
    std::atomic<int> calls{0};
};

class EventManagerThreadsTest : public HubTest
{
protected:
    // Starts the posting threads; each posts its events, then `tasks` handler calls.
    std::vector<std::thread> startPosting(std::atomic<bool>& go, CountingHandler* task, int tasks)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([this, t, &go, task, tasks] {
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                for (int i = 0; i < kPerThread; ++i)
                    QuvEventManager::get().postEvent(new SequencedEvent(t, i));
                for (int i = 0; i < tasks; ++i)
                    QuvEventManager::get().postHandler(task);
                finished.fetch_add(1, std::memory_order_release);
            });
        }
        return threads;
    }

    // Posting threads that are done.
    std::atomic<int> finished{0};
};

TEST_F(EventManagerThreadsTest, EventsPostedFromManyThreadsArriveAtTheNextFlush)
{
    osg::ref_ptr<SequenceChecker> checker = new SequenceChecker;
    hub().addHandler(QUV_USER_EVENT, checker.get(), 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads = startPosting(go, nullptr, 0);
    go.store(true, std::memory_order_release);
    for (std::thread& thread : threads)
        thread.join();

    hub().flushPostedEvents(true);
    EXPECT_EQ(checker->received, kThreads * kPerThread);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(checker->next[t], kPerThread) << "thread " << t;
}

TEST_F(EventManagerThreadsTest, FlushingWhilePostingLosesNothing)
{
    osg::ref_ptr<SequenceChecker> checker = new SequenceChecker;
    osg::ref_ptr<CountingHandler> task = new CountingHandler;
    hub().addHandler(QUV_USER_EVENT, checker.get(), 0);
    std::atomic<bool> go{false};
    constexpr int kTasks = 50;
    std::vector<std::thread> threads = startPosting(go, task.get(), kTasks);
    go.store(true, std::memory_order_release);
    while (finished.load(std::memory_order_acquire) < kThreads)
        hub().flushPostedEvents(true);
    for (std::thread& thread : threads)
        thread.join();
    hub().flushPostedEvents(true);

    EXPECT_EQ(checker->received, kThreads * kPerThread);
    EXPECT_EQ(task->calls.load(), kThreads * kTasks);
    EXPECT_EQ(task->referenceCount(), 1);
}

TEST_F(EventManagerThreadsTest, ConcurrentLookupsOfANewNameAgree)
{
    const char* const names[] = {"threads.alpha", "threads.beta", "threads.gamma"};
    int ids[kThreads][3] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t, &names, &ids] {
            for (int n = 0; n < 3; ++n)
            {
                // Alternate the order so threads race on each name.
                const int which = (t % 2) ? n : 2 - n;
                ids[t][which] = QuvEventManager::get().getEventID(names[which]);
                EXPECT_NE(QuvEventManager::get().getEventName(ids[t][which]), nullptr);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int n = 0; n < 3; ++n)
    {
        EXPECT_GE(ids[0][n], QUV_FIRST_NAMED_EVENT);
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(ids[t][n], ids[0][n]) << names[n];
        EXPECT_STREQ(QuvEventManager::get().getEventName(ids[0][n]), names[n]);
    }
    EXPECT_NE(ids[0][0], ids[0][1]);
    EXPECT_NE(ids[0][1], ids[0][2]);
    EXPECT_NE(ids[0][0], ids[0][2]);
}

} // namespace
