// Quv::Init where no X server can be reached: the engine reports why, does
// not start, and is done.

#include "core/Quv.h"
#include "tests/support/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Before the engine: the shared connection is opened on first use, so the
// environment decides it for the whole program.
struct NoDisplay : ::testing::Environment
{
    void SetUp() override { unsetenv("DISPLAY"); }
};
const auto* const noDisplay = ::testing::AddGlobalTestEnvironment(new NoDisplay);
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

TEST(GraphicsStartWithoutDisplay, InitFailsAndTheEngineIsDone)
{
    EXPECT_EQ(0, engine().Option_GetInt("quv.monitor.count", -1));
    EXPECT_FALSE(engine().Done());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(engine().Init(0));
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine().Done());
    EXPECT_FALSE(engine().IsInitialized());
    EXPECT_FALSE(engine().BeginRenderLoop());
    EXPECT_EQ(0u, engine().Display_GetWindow());
    std::istringstream lines(text);
    std::string line;
    int reports = 0;
    while (std::getline(lines, line))
        reports += line.rfind("** ERROR: Window Creation Error.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1, reports) << text;
}

} // namespace
