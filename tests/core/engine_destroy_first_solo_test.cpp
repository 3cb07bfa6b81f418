// instance(true) as the first call of the process builds the engine, destroys
// it at once and never builds another.

#include "core/Quv.h"

#include <gtest/gtest.h>

TEST(EngineLifecycle, DestroyAsFirstCallBuildsAndDestroys)
{
    EXPECT_EQ(nullptr, Quv::instance(true));
    EXPECT_EQ(nullptr, Quv::instance(false));
}
