#include "core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(ClockTest, CountsSecondsFromTheFirstCall)
{
    // A clock that forgot its origin would report the machine's uptime here;
    // a test program does not run for ten minutes.
    const double first = quv::getTime();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 600.0);
}

TEST(ClockTest, AdvancesWithRealTime)
{
    const auto outerBefore = std::chrono::steady_clock::now();
    const double before = quv::getTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double elapsed = quv::getTime() - before;
    const double outer = std::chrono::duration<double>(std::chrono::steady_clock::now() - outerBefore).count();
    EXPECT_GE(elapsed, 0.049);
    // Measured inside a span of the system's own clock: never longer than it.
    EXPECT_LE(elapsed, outer + 1e-6);
}

TEST(ClockTest, NeverGoesBackwardsOnAnyThread)
{
    std::vector<std::thread> threads;
    std::vector<int> backwards(4, 0);
    for (int& count : backwards)
    {
        threads.emplace_back([&count] {
            double last = quv::getTime();
            for (int i = 0; i < 20000; ++i)
            {
                double now = quv::getTime();
                if (now < last)
                    ++count;
                last = now;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(backwards, std::vector<int>(4, 0));
}

} // namespace
