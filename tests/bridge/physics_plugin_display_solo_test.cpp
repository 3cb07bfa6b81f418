// The physics commands in a script run over a temporary installation that
// holds the test physics engine, named by the quvcore.cfg beside the script.

#include "tests/bridge/ScriptInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ScriptRun;

TEST(PhysicsPluginScript, TheBoxGetsAShapeFallsAndReportsItsContact)
{
    quvtest::TempDir home;
    const std::string installation = quvtest::makeScriptInstallation(home, {"libtest_physics.so"});
    ScriptRun run("physics_plugin.py", ScriptRun::testFile("bridge/physics_plugin.py"));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.config("quv.physics.engine = test_physics.dll\n").arguments({ScriptRun::buildFile("samples/box.osgt")});
    run.env("QUV_HOME", installation);
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"** NOTIFY: Physics engine loaded: Test physics\n", "shape 0\n",
                                              "enabled True\n", "gravity [0.0, -10.0, 0.0]\n", "start 1.0\n",
                                              "contact True\n", "lower True\n"}))
        << result.out;
}

} // namespace
