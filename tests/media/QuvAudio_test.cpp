#include "media/QuvAudio.h"

#include <gtest/gtest.h>

TEST(QuvAudio, VolumeAndBalanceBecomeHundredthsOfADecibel)
{
    struct Case
    {
        double volume;
        long value;
    };
    // Below e^-10 the logarithm falls under the graph's range: silence, not a refused request.
    const Case volumes[] = {{0.0, -10000}, {1.0, 0}, {1e-6, -10000}, {-1.0, -10000}, {2.0, 0}, {0.5, -693}};
    for (const Case& c : volumes)
        EXPECT_EQ(c.value, QuvAudio::volumeValue(c.volume)) << c.volume;

    struct BalanceCase
    {
        float balance;
        long value;
    };
    const BalanceCase balances[] = {{1.0f, 10000}, {-1.0f, -10000}, {0.0f, 0}, {0.5f, 693}, {-0.5f, -693},
                                    {3.0f, 10000}};
    for (const BalanceCase& c : balances)
        EXPECT_EQ(c.value, QuvAudio::balanceValue(c.balance)) << c.balance;
}
