// The GPU timer on a fake query interface: collect never waits for a result,
// pairs left pending join a later sum, and query ids are reused.

#include "gui/QuvGPUTimer.h"

#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Queries whose results appear when the test says so; time stamps count
// microseconds per call so each pair lasts a known time.
struct FakeQueries : QuvGPUTimer::Queries
{
    unsigned generate() override { return ++generated; }
    void stamp(unsigned id) override
    {
        stamps[id] = now;
        now += step;
    }
    bool available(unsigned id) override
    {
        ++polls;
        return ready.count(id) != 0;
    }
    std::uint64_t result(unsigned id) override { return stamps.at(id); }

    unsigned generated = 0;
    std::uint64_t now = 1000000;
    std::uint64_t step = 2000000; // 2 ms from start to end
    std::map<unsigned, std::uint64_t> stamps;
    std::set<unsigned> ready;
    int polls = 0;
};

struct Timer
{
    Timer()
    {
        auto owned = std::make_unique<FakeQueries>();
        fake = owned.get();
        timer = new QuvGPUTimer(std::move(owned));
    }
    void draw(int frame)
    {
        timer->begin(frame);
        timer->end();
    }
    FakeQueries* fake;
    osg::ref_ptr<QuvGPUTimer> timer;
};

TEST(GPUTimer, CollectNeverWaitsAndAPendingPairJoinsALaterSum)
{
    Timer t;
    EXPECT_EQ(0.0, t.timer->collect()) << "nothing pending";

    // Frame 1 draws two windows: pairs (1, 2) and (3, 4); only the first finished.
    t.draw(1);
    t.draw(1);
    t.fake->ready = {2};
    EXPECT_NEAR(0.002, t.timer->collect(), 1e-12);
    EXPECT_EQ(1u, t.timer->pendingCount());

    // Frame 2 draws one window on the ids freed above (start 2, end 1);
    // nothing finished: 0 and nothing removed.
    t.draw(2);
    EXPECT_EQ(4u, t.fake->generated);
    EXPECT_EQ(0.0, t.timer->collect());
    EXPECT_EQ(2u, t.timer->pendingCount());

    // The pair left from frame 1 is the oldest: its time is the next sum; frame 2 waits its turn.
    t.fake->ready = {4, 1};
    EXPECT_NEAR(0.002, t.timer->collect(), 1e-12);
    EXPECT_EQ(1u, t.timer->pendingCount());
    EXPECT_NEAR(0.002, t.timer->collect(), 1e-12);
    EXPECT_EQ(0u, t.timer->pendingCount());

    // Finished ids are used again before new ones are made.
    t.draw(3);
    t.draw(3);
    EXPECT_EQ(4u, t.fake->generated);
}

TEST(GPUTimer, AFrameOfSeveralFinishedPairsSumsThem)
{
    Timer t;
    t.draw(7);
    t.fake->step = 500000;
    t.draw(7);
    t.draw(8);
    t.fake->ready = {2, 4, 6};
    EXPECT_NEAR(0.0025, t.timer->collect(), 1e-12);
    EXPECT_EQ(1u, t.timer->pendingCount()) << "frame 8 stays for the next call";
}

TEST(GPUTimer, NoStateMeansNoTimer) { EXPECT_EQ(nullptr, QuvGPUTimer::create(nullptr)); }

} // namespace
