// The process-wide Type and pass registries, in a process of their own so
// that the first registrations are this test's.

#include "effects/core/Effect.h"
#include "effects/core/EffectComposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

TEST(EffectRegistries, TheFirstComposerRegistersDefaultThenThreadsShareIds)
{
    ASSERT_EQ(-1, quvfx::Effect::getTypeID("default", false));
    osg::ref_ptr<quvfx::EffectComposer> composer = new quvfx::EffectComposer;
    EXPECT_EQ(10000, quvfx::Effect::getTypeID("default", false));
    EXPECT_EQ(10000, composer->getDefaultTypeId());
    EXPECT_EQ(0, quvfx::Effect::getPassID("Main", false));
    EXPECT_EQ(1, quvfx::Effect::getPassID("Second", true));

    // Eight threads register the same 50 new names, each in its own order.
    const int names = 50;
    const int threads = 8;
    std::vector<std::vector<int>> ids(threads, std::vector<int>(names));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back([t, &ids] {
            for (int n = 0; n < names; ++n)
            {
                const int name = (n * 7 + t * 11) % names;
                ids[t][name] = quvfx::Effect::getTypeID("Type" + std::to_string(name), true);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 1; t < threads; ++t)
        EXPECT_EQ(ids[0], ids[t]) << t;
    std::vector<int> sorted = ids[0];
    std::sort(sorted.begin(), sorted.end());
    for (int n = 0; n < names; ++n)
        EXPECT_EQ(10001 + n, sorted[n]);
    EXPECT_EQ(-1, quvfx::Effect::getTypeID("Never", false));
    EXPECT_EQ(10051, quvfx::Effect::getTypeID("Next", true));
}

} // namespace
