// QuvTimer on a driven clock: the tests set the time and call update, so
// nothing sleeps and every due time is exact.

#include "core/EventKinds.h"
#include "events/QuvTimer.h"
#include "tests/events/EventTestHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One TIMER_EVENT as it arrived: the timer id, the reported elapsed time and
// the clock at delivery.
struct Firing
{
    int id;
    double elapsed;
    double at;
};

class TimerRecorder : public quv::EventHandler
{
public:
    using Action = std::function<void(const quv::Event&)>;

    explicit TimerRecorder(const double* clock) : _clock(clock) {}

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id != TIMER_EVENT)
            return;
        firings.push_back({event.getId(), event.getElapsed(), *_clock});
        if (action)
            action(event);
    }

    std::vector<Firing> firings;
    Action action;

private:
    const double* _clock;
};

class TimerTest : public eventtest::HubTest
{
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        timer = new QuvTimer;
        timer->setClock([this] { return clock; });
        handler = new TimerRecorder(&clock);
    }

    // Sets the clock and runs one update.
    void updateAt(double time)
    {
        clock = time;
        timer->update();
    }

    // Timer records holding the handler (the test holds one reference itself).
    int recordsHolding(const quv::EventHandler* h) const { return h->referenceCount() - 1; }

    double clock = 0.0;
    osg::ref_ptr<QuvTimer> timer;
    osg::ref_ptr<TimerRecorder> handler;
};

TEST_F(TimerTest, RepeatCountGivesOneMoreFiringThanRepeats)
{
    struct Case
    {
        int repeat;
        std::size_t firings; // within ten intervals
    };
    const Case cases[] = {{0, 1}, {2, 3}, {-1, 10}, {-7, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.repeat);
        osg::ref_ptr<TimerRecorder> h = new TimerRecorder(&clock);
        clock = 100.0;
        timer->startTimer(0.5, h.get(), 5, c.repeat);
        for (int step = 1; step <= 10; ++step)
            updateAt(100.0 + 0.5 * step);
        ASSERT_EQ(c.firings, h->firings.size());
        for (std::size_t i = 0; i < h->firings.size(); ++i)
        {
            EXPECT_EQ(5, h->firings[i].id);
            EXPECT_DOUBLE_EQ(0.5, h->firings[i].elapsed);
            EXPECT_DOUBLE_EQ(100.5 + 0.5 * static_cast<double>(i), h->firings[i].at);
        }
        timer->killTimers(h.get());
        updateAt(200.0);
        EXPECT_EQ(0, recordsHolding(h.get()));
    }
}

TEST_F(TimerTest, NothingFiresBeforeItsDueTime)
{
    timer->startTimer(1.0, handler.get(), 1, 0);
    updateAt(0.75);
    EXPECT_TRUE(handler->firings.empty());
    updateAt(1.0);
    EXPECT_EQ(1u, handler->firings.size());
}

TEST_F(TimerTest, NullHandlerStartsNothing)
{
    timer->startTimer(0.0, nullptr, 1, -1);
    updateAt(1.0); // would dereference a null handler if a record existed
    SUCCEED();
}

TEST_F(TimerTest, KilledInItsOwnEventIsNotRearmed)
{
    struct Case
    {
        const char* name;
        std::function<void(QuvTimer&, quv::EventHandler*)> kill;
    };
    const Case cases[] = {
        {"killTimer", [](QuvTimer& t, quv::EventHandler* h) { t.killTimer(h, 3); }},
        {"killTimers", [](QuvTimer& t, quv::EventHandler* h) { t.killTimers(h); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<TimerRecorder> h = new TimerRecorder(&clock);
        QuvTimer* t = timer.get();
        TimerRecorder* self = h.get();
        h->action = [&c, t, self](const quv::Event&) { c.kill(*t, self); };
        clock = 0.0;
        timer->startTimer(1.0, h.get(), 3, -1);
        updateAt(1.0);
        EXPECT_EQ(0, recordsHolding(h.get())) << "the killed record is freed after its delivery";
        updateAt(2.0);
        updateAt(3.0);
        EXPECT_EQ(1u, h->firings.size());
    }
}

TEST_F(TimerTest, KilledRecordInTheRunningListNeverFires)
{
    osg::ref_ptr<TimerRecorder> other = new TimerRecorder(&clock);
    timer->startTimer(1.0, handler.get(), 1, -1);
    timer->startTimer(1.0, handler.get(), 2, -1);
    timer->startTimer(1.0, other.get(), 1, -1);
    timer->killTimer(handler.get(), 1);
    EXPECT_EQ(2, recordsHolding(handler.get())) << "a running record is only marked";
    updateAt(1.0);
    ASSERT_EQ(1u, handler->firings.size());
    EXPECT_EQ(2, handler->firings[0].id);
    EXPECT_EQ(1u, other->firings.size()) << "another handler's timer with the same id keeps running";
    EXPECT_EQ(1, recordsHolding(handler.get())) << "the killed record is freed when it falls due";
}

TEST_F(TimerTest, KilledTimerIsNotParkedByAPause)
{
    timer->startTimer(1.0, handler.get(), 1, -1);
    timer->killTimers(handler.get());
    timer->pauseTimers(handler.get(), true); // never resumed
    updateAt(1.0);
    EXPECT_TRUE(handler->firings.empty());
    EXPECT_EQ(0, recordsHolding(handler.get())) << "freed when due, not kept in the paused list";
}

TEST_F(TimerTest, PausingShiftsTheNextFiringAndElapsedExcludesThePause)
{
    timer->startTimer(1.0, handler.get(), 1, 0);
    updateAt(0.5);
    timer->pauseTimers(handler.get(), true);
    updateAt(1.0);
    updateAt(3.0);
    EXPECT_TRUE(handler->firings.empty());
    clock = 3.5;
    timer->pauseTimers(handler.get(), false);
    updateAt(3.75);
    EXPECT_TRUE(handler->firings.empty()) << "due was 1.0, moved 3 s later";
    updateAt(4.0);
    ASSERT_EQ(1u, handler->firings.size());
    EXPECT_DOUBLE_EQ(1.0, handler->firings[0].elapsed);
}

TEST_F(TimerTest, PausingTouchesOnlyThatHandler)
{
    osg::ref_ptr<TimerRecorder> other = new TimerRecorder(&clock);
    timer->startTimer(1.0, handler.get(), 1, 0);
    timer->startTimer(1.0, other.get(), 1, 0);
    timer->pauseTimers(handler.get(), true);
    updateAt(1.0);
    EXPECT_TRUE(handler->firings.empty());
    EXPECT_EQ(1u, other->firings.size());
}

TEST_F(TimerTest, SuspensionFiresNothingAndNothingEarlyAfterwards)
{
    timer->startTimer(1.0, handler.get(), 1, -1);
    clock = 0.5;
    timer->setSuspended(true);
    timer->setSuspended(true); // no change: the suspend time stays 0.5
    for (int t = 1; t <= 10; ++t)
        updateAt(t);
    EXPECT_TRUE(handler->firings.empty());
    clock = 10.5;
    timer->setSuspended(false);
    updateAt(10.75);
    EXPECT_TRUE(handler->firings.empty()) << "due moved from 1.0 by the 10 s suspension";
    updateAt(11.0);
    updateAt(12.0);
    ASSERT_EQ(2u, handler->firings.size());
    EXPECT_DOUBLE_EQ(1.0, handler->firings[0].elapsed);
    EXPECT_DOUBLE_EQ(11.0, handler->firings[0].at);
    EXPECT_DOUBLE_EQ(12.0, handler->firings[1].at);
}

TEST_F(TimerTest, TimerStartedWhileSuspendedCountsFromTheSuspension)
{
    clock = 2.0;
    timer->setSuspended(true);
    clock = 5.0;
    timer->startTimer(1.0, handler.get(), 1, 0);
    clock = 6.0;
    timer->setSuspended(false);
    updateAt(6.75);
    EXPECT_TRUE(handler->firings.empty());
    updateAt(7.0);
    ASSERT_EQ(1u, handler->firings.size());
    EXPECT_DOUBLE_EQ(1.0, handler->firings[0].elapsed);
}

TEST_F(TimerTest, LongFrameFiresOnceAndKeepsTheCadence)
{
    timer->startTimer(1.0, handler.get(), 1, -1);
    updateAt(5.0);
    ASSERT_EQ(1u, handler->firings.size()) << "no catch-up burst for the missed seconds";
    EXPECT_DOUBLE_EQ(5.0, handler->firings[0].elapsed);
    // The re-arm falls behind the clock and is clamped to the long frame's
    // time, so the next update fires it; from there the cadence is whole
    // seconds after the long frame.
    for (double t : {5.5, 5.75, 6.0, 6.5, 7.0})
        updateAt(t);
    std::vector<double> at;
    for (const Firing& f : handler->firings)
        at.push_back(f.at);
    EXPECT_EQ((std::vector<double>{5.0, 5.5, 6.0, 7.0}), at);
}

TEST_F(TimerTest, RestartRearmsFromNow)
{
    timer->startTimer(1.0, handler.get(), 1, -1);
    osg::ref_ptr<TimerRecorder> parked = new TimerRecorder(&clock);
    timer->startTimer(1.0, parked.get(), 2, 0);
    timer->pauseTimers(parked.get(), true);
    clock = 10.0;
    timer->restart();
    updateAt(10.5);
    EXPECT_TRUE(handler->firings.empty());
    updateAt(11.0);
    ASSERT_EQ(1u, handler->firings.size());
    EXPECT_DOUBLE_EQ(1.0, handler->firings[0].elapsed);

    clock = 12.0;
    timer->pauseTimers(parked.get(), false); // parked at 10 by the restart: 2 s later
    updateAt(12.75);
    EXPECT_TRUE(parked->firings.empty());
    updateAt(13.0);
    ASSERT_EQ(1u, parked->firings.size());
    EXPECT_DOUBLE_EQ(1.0, parked->firings[0].elapsed);
}

TEST_F(TimerTest, TimersDueInOneUpdateFireEarliestFirst)
{
    std::vector<int> order;
    handler->action = [&order](const quv::Event& e) { order.push_back(e.getId()); };
    timer->startTimer(3.0, handler.get(), 3, 0);
    timer->startTimer(1.0, handler.get(), 1, 0);
    timer->startTimer(2.0, handler.get(), 2, 0);
    // Equal due times keep the running list's order: the later start first.
    timer->startTimer(2.0, handler.get(), 4, 0);
    updateAt(5.0);
    EXPECT_EQ((std::vector<int>{1, 4, 2, 3}), order);
}

TEST_F(TimerTest, TimerStartedDuringAnUpdateWaitsForTheNext)
{
    QuvTimer* t = timer.get();
    TimerRecorder* self = handler.get();
    handler->action = [t, self](const quv::Event& e) {
        if (e.getId() == 1)
            t->startTimer(0.0, self, 2, 0);
    };
    timer->startTimer(0.0, handler.get(), 1, 0);
    updateAt(1.0);
    ASSERT_EQ(1u, handler->firings.size());
    updateAt(1.0);
    ASSERT_EQ(2u, handler->firings.size());
    EXPECT_EQ(2, handler->firings[1].id);
}

TEST_F(TimerTest, ZeroIntervalFiresOnEveryUpdate)
{
    timer->startTimer(0.0, handler.get(), 1, -1);
    for (int i = 0; i < 4; ++i)
        updateAt(2.0);
    EXPECT_EQ(4u, handler->firings.size());
}

TEST_F(TimerTest, KillingAPausedTimerReleasesItsHandlerAtOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(QuvTimer&, quv::EventHandler*)> kill;
    };
    const Case cases[] = {
        {"killTimer", [](QuvTimer& t, quv::EventHandler* h) { t.killTimer(h, 7); }},
        {"killTimers", [](QuvTimer& t, quv::EventHandler* h) { t.killTimers(h); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<TimerRecorder> h = new TimerRecorder(&clock);
        timer->startTimer(1.0, h.get(), 7, -1);
        timer->pauseTimers(h.get(), true);
        EXPECT_EQ(1, recordsHolding(h.get()));
        c.kill(*timer, h.get());
        EXPECT_EQ(0, recordsHolding(h.get()));
        timer->pauseTimers(h.get(), false);
        updateAt(clock + 10.0);
        EXPECT_TRUE(h->firings.empty());
    }
}

TEST_F(TimerTest, KillOneIdLeavesTheHandlersOtherPausedTimers)
{
    timer->startTimer(1.0, handler.get(), 1, 0);
    timer->startTimer(1.0, handler.get(), 2, 0);
    timer->pauseTimers(handler.get(), true);
    timer->killTimer(handler.get(), 1);
    EXPECT_EQ(1, recordsHolding(handler.get()));
    timer->pauseTimers(handler.get(), false);
    updateAt(1.0);
    ASSERT_EQ(1u, handler->firings.size());
    EXPECT_EQ(2, handler->firings[0].id);
}

TEST_F(TimerTest, RunsOnUpdateEventOnly)
{
    timer->startTimer(0.0, handler.get(), 1, -1);
    clock = 1.0;
    timer->handleEvent(quv::Event(MOUSEDOWN_EVENT));
    EXPECT_TRUE(handler->firings.empty());
    timer->handleEvent(UpdateEvent(1, 0.0, 1.0));
    EXPECT_EQ(1u, handler->firings.size());
}

TEST_F(TimerTest, DeliversToItsHandlerAloneThroughTheDispatchCallback)
{
    osg::ref_ptr<eventtest::RecordingCallback> callback = new eventtest::RecordingCallback;
    hub().setCallback(callback.get());
    osg::ref_ptr<eventtest::RecordingHandler> listener = new eventtest::RecordingHandler(&log, "list");
    hub().addHandler(TIMER_EVENT, listener.get(), 0);
    timer->startTimer(1.0, handler.get(), 1, 0);
    updateAt(1.0);
    ASSERT_EQ(1u, callback->calls.size());
    EXPECT_EQ(TIMER_EVENT, callback->calls[0].eventId);
    EXPECT_EQ(handler.get(), callback->calls[0].target);
    EXPECT_EQ(QuvEventManager::Callback::KIND_TARGET, callback->calls[0].kind);
    EXPECT_EQ(0, listener->calls) << "the event's handler list is not involved";
    EXPECT_EQ(1u, handler->firings.size());
}

TEST_F(TimerTest, DestroyingTheTimerReleasesEveryHandler)
{
    osg::ref_ptr<TimerRecorder> parked = new TimerRecorder(&clock);
    timer->startTimer(1.0, handler.get(), 1, -1);
    timer->startTimer(1.0, parked.get(), 1, -1);
    timer->pauseTimers(parked.get(), true);
    timer = nullptr;
    EXPECT_EQ(0, recordsHolding(handler.get()));
    EXPECT_EQ(0, recordsHolding(parked.get()));
}

} // namespace
