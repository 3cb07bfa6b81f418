// A script run with the engine profiler on, driven by the stand-in profiler
// tool: the tool starts "quvrun --profile" on tests/bridge/profiler_scene.py
// and serves its process: it reads frame records, pauses the run, receives
// the paused frame's JSON and resumes it; the run then ends by itself and
// leaves nothing behind.

#include "render/profiler/QuvProfilerClient.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <json/reader.h>
#include <json/value.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

double recordTime(const std::string& records, std::size_t index, std::size_t offset)
{
    double value = 0.0;
    std::memcpy(&value, records.data() + index * 168 + offset, sizeof(value));
    return value;
}

bool folderIsEmpty(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return true;
    bool empty = true;
    while (dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            empty = false;
    ::closedir(dir);
    return empty;
}

TEST(ProfilerScene, TheToolPausesAndResumesAProfiledRun)
{
    quvtest::TempDir runtime;
    quvtest::TempDir output;
    quvtest::ScriptRun run("profiler_scene.py", quvtest::ScriptRun::testFile("bridge/profiler_scene.py"));
    run.program(quvtest::ScriptRun::buildFile("bin/fake_profiler_tool"))
        .options({output.path(), "--run", quvtest::ScriptRun::buildFile("bin/quvrun"), "--profile"})
        .arguments({quvtest::ScriptRun::buildFile("samples/box.osgt"), "--", "serve", "drain:10", "send:3",
                    "expect:1", "expect:10", "send:4", "expect:2", "wait-exit"})
        .file("script_checks.py", quvtest::ScriptRun::testFile("bridge/script_checks.py"))
        .env("XDG_RUNTIME_DIR", runtime.path());
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"drained", "message 1 0", "message 10", "message 2 0", "exit 0", "done"}))
        << result.out << result.err;

    // Records carry the script's times.
    const std::string records = quvtest::readFile(output.file("records.bin"));
    ASSERT_GE(records.size(), 10u * 168u);
    bool total = false, actual = false;
    for (std::size_t i = 0; i < records.size() / 168; ++i)
    {
        total = total || recordTime(records, i, 104) > 0.0;
        actual = actual || recordTime(records, i, 112) > 0.0;
    }
    EXPECT_TRUE(total);
    EXPECT_TRUE(actual);

    // The paused frame: the window's clear and one draw per box.
    const std::size_t message = result.out.find("message 10 ");
    ASSERT_NE(std::string::npos, message);
    Json::Value frame;
    bool found = false;
    for (int k = 1; k < 10 && !found; ++k)
    {
        const std::string text = quvtest::readFile(output.file("message-" + std::to_string(k) + "-10.txt"));
        found = !text.empty() && Json::Reader().parse(text.c_str(), frame);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(4u, frame["call_count"].asUInt64()) << frame.toStyledString();

    // Nothing is left in the runtime folder or among the shared objects.
    EXPECT_TRUE(folderIsEmpty(runtime.path() + "/quvane")) << runtime.path();
    const std::size_t started = result.out.find("started ");
    ASSERT_NE(std::string::npos, started);
    const std::string pid = result.out.substr(started + 8, result.out.find('\n', started) - started - 8);
    struct stat info;
    EXPECT_NE(0, ::stat(("/dev/shm/" + quv::profiler::sharedMemoryName(std::stoll(pid))).c_str(), &info));
    EXPECT_NE(0, ::stat(("/dev/shm/" + quv::profiler::sharedMemoryName(std::stoll(pid)) + "_MUTEX").c_str(), &info));
}

} // namespace
