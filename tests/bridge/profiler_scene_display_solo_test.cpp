// A script run with the engine profiler on, driven by the stand-in profiler
// tool: the tool starts "quvrun --profile" on tests/bridge/profiler_scene.py
// and serves its process: it reads frame records, pauses the run, receives
// the paused frame's JSON, selects the second call and grabs the window
// before and after, and resumes it; the run then ends by itself and leaves
// nothing behind.

#include "render/profiler/QuvProfilerClient.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/SharedObjectPath.h"

#include <json/reader.h>
#include <json/value.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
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

// The column spans of the middle row of a binary PPM grab that differ from
// its first pixel (the cleared background); none when the file is not one.
std::vector<std::pair<int, int>> middleRowSpans(const std::string& ppm)
{
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<std::pair<int, int>> spans;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (magic != "P6" || width <= 0 || height <= 0 || ppm.size() < start + std::size_t(width) * height * 3)
        return spans;
    const unsigned char* row = reinterpret_cast<const unsigned char*>(ppm.data()) + start +
                               std::size_t(height / 2) * width * 3;
    auto differs = [&](int x) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(row[x * 3 + c]) - int(row[c])) > 8)
                return true;
        return false;
    };
    for (int x = 0; x < width; ++x)
    {
        if (!differs(x))
            continue;
        if (spans.empty() || spans.back().second != x - 1)
            spans.emplace_back(x, x);
        else
            spans.back().second = x;
    }
    return spans;
}

TEST(ProfilerScene, TheToolPausesAndResumesAProfiledRun)
{
    quvtest::TempDir runtime;
    quvtest::TempDir output;
    quvtest::ScriptRun run("profiler_scene.py", quvtest::ScriptRun::testFile("bridge/profiler_scene.py"));
    run.program(quvtest::ScriptRun::buildFile("bin/fake_profiler_tool"))
        .options({output.path(), "--run", quvtest::ScriptRun::buildFile("bin/quvrun"), "--profile"})
        .arguments({quvtest::ScriptRun::buildFile("samples/box.osgt"), "--", "serve", "drain:10", "send:3",
                    "expect:1", "expect:10", "grab:profiler_scene:whole.ppm", "send:5:u64:2", "expect:11",
                    "grab:profiler_scene:selected.ppm", "send:4", "expect:2", "wait-exit"})
        .file("script_checks.py", quvtest::ScriptRun::testFile("bridge/script_checks.py"))
        .env("XDG_RUNTIME_DIR", runtime.path());
    const quvtest::ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"drained", "message 1 0", "message 10", "grabbed whole.ppm", "message 11",
                                              "grabbed selected.ppm", "message 2 0", "exit 0", "done"}))
        << result.out << result.err;

    // The paused frame shows the three boxes; replayed up to the second call
    // (the window's clear, then the first box) only the first box is left.
    const auto whole = middleRowSpans(quvtest::readFile(output.file("whole.ppm")));
    const auto selected = middleRowSpans(quvtest::readFile(output.file("selected.ppm")));
    ASSERT_EQ(3u, whole.size()) << result.out;
    ASSERT_EQ(1u, selected.size()) << result.out;
    int kept = 0;
    for (const auto& box : whole)
        kept += std::abs(box.first - selected[0].first) <= 2 && std::abs(box.second - selected[0].second) <= 2;
    EXPECT_EQ(1, kept);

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
    EXPECT_NE(0, ::stat(quvtest::sharedObjectPath(quv::profiler::sharedMemoryName(std::stoll(pid))).c_str(), &info));
    EXPECT_NE(0, ::stat(quvtest::sharedObjectPath(quv::profiler::sharedMemoryName(std::stoll(pid)) + "_MUTEX").c_str(), &info));
}

} // namespace
