// The engine exists once per process: destroying it is final.

#include "core/Quv.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(EngineLifecycle, DestroyingIsFinalAndReportsEachStep)
{
    Quv* engine = Quv::instance(false);
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ(engine, Quv::instance(false));
    std::vector<std::string> lines;
    {
        quvtest::NotifyCapture log(osg::DEBUG_FP);
        EXPECT_EQ(nullptr, Quv::instance(true));
        lines = log.lines();
    }
    EXPECT_EQ(nullptr, Quv::instance(false));
    EXPECT_EQ(nullptr, Quv::instance(true));

    // Links go before the objects they join, windows before views, scenes and nodes.
    const std::vector<std::string> order = {
        "** DEBUG: Deleting links", "** DEBUG: Deleting viewer", "** DEBUG: Deleting event handlers",
        "** DEBUG: Deleting windows", "** DEBUG: Deleting views", "** DEBUG: Deleting scenes",
        "** DEBUG: Deleting nodes", "** DEBUG: Deleting sounds"};
    auto at = lines.begin();
    for (const std::string& line : order)
    {
        at = std::find(at, lines.end(), line);
        EXPECT_NE(lines.end(), at) << line;
    }
}

} // namespace
