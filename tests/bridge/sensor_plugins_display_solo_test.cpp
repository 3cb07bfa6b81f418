// The sensor plug-in commands in a script run over a temporary installation
// that holds the test sensor plug-in.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using quvtest::ScriptRun;

TEST(SensorPluginScript, AddsASensorAndReadsItsDataEachFrame)
{
    quvtest::TempDir home;
    for (const char* entry : {"bin", "python", "samples"})
        std::filesystem::create_directory_symlink(ScriptRun::buildFile(entry), home.path() + "/" + entry);
    std::filesystem::create_directory(home.path() + "/plug-ins");
    std::filesystem::copy_file(std::string(QUVTEST_PLUGIN_DIR) + "/libtest_sensor.so",
                               home.path() + "/plug-ins/libtest_sensor.so");
    ScriptRun run("sensor_plugins.py", ScriptRun::testFile("bridge/sensor_plugins.py"));
    run.env("QUV_HOME", home.path() + "/");
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"test_sensor.dll          \tTest sensor\n",
                                              "sensor 0 'Test sensor' 'test_sensor.dll'\n",
                                              "missing -1 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]\n",
                                              "steps [1.0, 1.0, 1.0, 1.0]\n"}));
}

} // namespace
