// tests/bridge/net.py through the runner stand-in on the X display: the
// script's network and mailbox handlers receive what it sent, in one frame,
// and the run ends with exit code 0. The engine listens on port 5000, as the
// quvcore.cfg beside the script says.

#include "tests/bridge/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NetScript, DatagramsAndMailArriveInOneFrame)
{
    quvtest::TempDir folder, output, runtime;
    folder.write("net.py", readFile(std::string(QUV_BRIDGE_TEST_DIR) + "/net.py"));
    folder.write("quvcore.cfg", "quv.network.port_in = 5000\n");
    quvtest::ChildProcess child(std::string(QUV_BUILD_DIR) + "/bin/quvrun", {folder.file("net.py")});
    child.setEnv("XDG_RUNTIME_DIR", runtime.path());
    child.setEnv("LSAN_OPTIONS", std::string("suppressions=") + QUV_LSAN_SUPPRESSIONS);
    child.setEnv("TSAN_OPTIONS", std::string("suppressions=") + QUV_TSAN_SUPPRESSIONS);
    ASSERT_TRUE(child.start(output.path()));
    const quvtest::ChildResult result = child.wait(60.0);
    EXPECT_FALSE(result.timedOut);
    ASSERT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("packets [(0, b'a\\x00b'), (0, b'xyz')]")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

} // namespace
