// The sensor plug-in commands in a script run over a temporary installation
// that holds the test sensor plug-in.

#include "tests/bridge/ScriptInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ScriptRun;

TEST(SensorPluginScript, AddsASensorAndReadsItsDataEachFrame)
{
    quvtest::TempDir home;
    const std::string installation = quvtest::makeScriptInstallation(home, {"libtest_sensor.so"});
    ScriptRun run("sensor_plugins.py", ScriptRun::testFile("bridge/sensor_plugins.py"));
    run.env("QUV_HOME", installation);
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"test_sensor.dll          \tTest sensor\n",
                                              "sensor 0 'Test sensor' 'test_sensor.dll'\n",
                                              "missing -1 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]\n",
                                              "steps [1.0, 1.0, 1.0, 1.0]\n"}));
}

} // namespace
