// tests/gui/help.py through the runner with a temporary installation whose
// bin/QuvHTMLViewer is the test's fake viewer: the viewer gets the main
// window and the queue of the engine's process id, then the page's full
// path, 0.667 of the window's size, the centred position and a visible show;
// when the run ends, the engine's shutdown sends it 6 last and removes both
// shared objects, made 0600.

#include "platform/ipc/SharedMemory.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using quvtest::ScriptRun;
using quvtest::exitedWith;

bool shmExists(const std::string& name)
{
    struct stat info;
    return ::stat(("/dev/shm" + quv::ipc::SharedMemory::systemName(name)).c_str(), &info) == 0;
}

TEST(HtmlViewerScript, TheViewerGetsThePageSizedAndCentredAndQuitsAtShutdown)
{
    quvtest::TempDir home;
    std::filesystem::create_directory(home.file("bin"));
    std::filesystem::create_symlink(QUVTEST_PLUGIN_DIR "/fake_html_viewer", home.file("bin/QuvHTMLViewer"));
    for (const char* entry : {"python", "resources"})
        std::filesystem::create_directory_symlink(ScriptRun::buildFile(entry), home.file(entry));
    quvtest::TempDir logs;
    const std::string logPath = logs.file("viewer.log");

    ScriptRun run("help.py", ScriptRun::testFile("gui/help.py"));
    run.config("quv.window.width = 640\nquv.window.height = 480\n")
        .file("help.html", "<html><body>help</body></html>")
        .env("QUV_HOME", home.path() + "/")
        .env("QUV_TEST_HTML_LOG", logPath);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("\"window\"")) << run.out() << run.err();
    std::smatch found;
    const std::string out = run.out();
    ASSERT_TRUE(std::regex_search(out, found, std::regex("\"pid\": (\\d+), \"window\": (\\d+)"))) << out;
    const std::string queue = "Quvane5_x64HTMLIPC_" + found[1].str();
    char window[24];
    std::snprintf(window, sizeof window, "%016lX", std::stoul(found[2].str()));
    ASSERT_TRUE(quvtest::waitFor([&] { return quvtest::readFile(logPath).find("\n3 1 1\n") != std::string::npos; },
                                 30.0))
        << quvtest::readFile(logPath) << run.err();
    EXPECT_TRUE(shmExists(queue));

    std::ofstream(run.path("quit")) << "\n";
    EXPECT_TRUE(exitedWith(0, run.wait()));
    ASSERT_TRUE(quvtest::waitFor([&] { return quvtest::readFile(logPath).find("\n6\n") != std::string::npos; }, 30.0))
        << quvtest::readFile(logPath);
    char* page = ::realpath(run.path("help.html").c_str(), nullptr);
    ASSERT_NE(nullptr, page);
    // 640 x 480: 426 x 320, centred at (107, 80). The render loop's end
    // hides the viewer; the shutdown's quit clears the queue first, so the
    // hide arrives only when the viewer took it in between.
    const std::string shown = std::string("argv ") + window + " " + queue + "\nmodes 600 600\n5 " + page +
                              "\n2 426 320\n1 107 80\n3 1 1\n";
    const std::string log = quvtest::readFile(logPath);
    EXPECT_TRUE(log == shown + "6\n" || log == shown + "4\n6\n") << log;
    std::free(page);
    EXPECT_FALSE(shmExists(queue));
    EXPECT_FALSE(shmExists(queue + "_Lock"));
}

} // namespace
