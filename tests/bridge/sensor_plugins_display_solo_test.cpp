// The sensor and extension commands in script runs over a temporary
// installation that holds the test sensor plug-in or the test extension.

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
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.env("QUV_HOME", installation);
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"test_sensor.dll          \tTest sensor\n",
                                              "sensor 0 'Test sensor' 'test_sensor.dll'\n",
                                              "missing -1 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]\n",
                                              "steps [1.0, 1.0, 1.0, 1.0]\n"}));
}

TEST(ExtensionScript, LoadsAnExtensionAddsItsSensorAndReceivesItsButtonOnTheMainThread)
{
    quvtest::TempDir home;
    const std::string installation = quvtest::makeScriptInstallation(home, {"libtest_ext.so"});
    ScriptRun run("extension_plugins.py", ScriptRun::testFile("bridge/extension_plugins.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.env("QUV_HOME", installation);
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"no queued options -1\n", "test_ext.dll             \tTest extension\n",
                                              "extension 0\n", "sensor 0\n", "bad extension -1\n",
                                              "down True 2 True\n"}));
}

} // namespace
