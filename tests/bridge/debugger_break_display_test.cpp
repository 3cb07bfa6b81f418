// The debugger holds the script at a breakpoint: the frame time stops, so a
// timer does not fire until the break ends, and a floating window stops
// floating meanwhile (tests/bridge/fake_ide.py, scenario "break").

#include "tests/bridge/DebuggerRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DebuggerBreak, ATimerWaitsAndTheWindowStopsFloatingUntilTheEndOfTheBreak)
{
    auto run = bridgetest::debuggerScenario("break");
    quvtest::ChildResult result = run->run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"quvbdb start True\n", "held 0.5 s, timer fired False floating 0\n",
                                              "break ended, floating 1\n", "timer fired while held False\n", "quvbdb stop\n"}));
}

} // namespace
