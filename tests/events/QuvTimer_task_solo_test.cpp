// The engine's one timer as the standing UPDATE_EVENT task.

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/QuvTimer.h"
#include "tests/support/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

class TimerCounter : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == TIMER_EVENT)
            ++fired;
    }
    int fired = 0;
};

// A repeating zero-interval timer on the engine's timer with a frozen clock.
class TimerTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        timer()->setClock([] { return 1.0; });
        counter = new TimerCounter;
        timer()->startTimer(0.0, counter.get(), 1, -1);
    }
    void TearDown() override
    {
        timer()->killTimers(counter.get());
        timer()->update();
        timer()->setSuspended(false);
        timer()->setClock({});
    }
    static QuvTimer* timer() { return QuvEngineState::get().timer.get(); }
    static void sendUpdate() { QuvEventManager::get().sendEvent(UpdateEvent(1, 0.016, 1.0)); }

    osg::ref_ptr<TimerCounter> counter;
};

TEST_F(TimerTaskTest, EachUpdateEventFiresOnce)
{
    ASSERT_NE(nullptr, timer());
    sendUpdate();
    EXPECT_EQ(1, counter->fired);
    sendUpdate();
    EXPECT_EQ(2, counter->fired);
}

TEST_F(TimerTaskTest, TimerUpdateRunsTheEnginesTimer)
{
    quvtest::EngineEnvironment::engine()->Timer_Update(UpdateEvent(1, 0.016, 1.0));
    EXPECT_EQ(1, counter->fired);
}

TEST_F(TimerTaskTest, NothingFiresWhileSuspended)
{
    timer()->setSuspended(true);
    sendUpdate();
    EXPECT_EQ(0, counter->fired);
}

} // namespace
