// tests/gui/help.py through the runner with a temporary installation whose
// bin/QuvHTMLViewer is the test's fake viewer: the viewer, started by the
// display command or by F1 on the window, gets the main window and the queue
// of the engine's process id, then the page's full path, 0.667 of the
// window's size, the centred position and a visible show; when the run ends,
// the engine's shutdown sends it 6 last and removes both shared objects,
// made 0600.

#include "platform/ipc/SharedMemory.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/SharedObjectPath.h"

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
    return ::stat(quvtest::sharedObjectPath(name).c_str(), &info) == 0;
}

// A run of tests/gui/help.py (640 x 480, help.html beside it) in a temporary
// installation whose bin/QuvHTMLViewer is the fake viewer, logging to a file.
class HtmlViewerScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(_home.file("bin"));
        std::filesystem::create_symlink(QUVTEST_PLUGIN_DIR "/fake_html_viewer", _home.file("bin/QuvHTMLViewer"));
        for (const char* entry : {"python", "resources"})
            std::filesystem::create_directory_symlink(ScriptRun::buildFile(entry), _home.file(entry));
        run.config("quv.window.width = 640\nquv.window.height = 480\n")
            .file("help.html", "<html><body>help</body></html>")
            .env("QUV_HOME", _home.path() + "/")
            .env("QUV_TEST_HTML_LOG", logPath);
    }

    // Starts the run and waits for its JSON line; the queue's name and the
    // main window as the viewer's command line writes it.
    void startAndReadNames()
    {
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.waitForOutput("\"window\"")) << run.out() << run.err();
        std::smatch found;
        const std::string out = run.out();
        ASSERT_TRUE(std::regex_search(out, found, std::regex("\"pid\": (\\d+), \"window\": (\\d+)"))) << out;
        queue = "Quvane5_x64HTMLIPC_" + found[1].str();
        char text[24];
        std::snprintf(text, sizeof text, "%016lX", std::stoul(found[2].str()));
        window = text;
    }

    // Waits until the viewer logged the show; whether it did.
    bool shown() const
    {
        return quvtest::waitFor([&] { return log().find("\n3 1 1\n") != std::string::npos; }, 30.0);
    }

    // What the viewer logs up to the show: its command line, the modes of
    // both shared objects, then the page's full path, 0.667 of 640 x 480,
    // centred at (107, 80), and a visible show.
    std::string shownLog() const
    {
        char* page = ::realpath(run.path("help.html").c_str(), nullptr);
        const std::string path = page ? page : "";
        std::free(page);
        return "argv " + window + " " + queue + "\nmodes 600 600\n5 " + path + "\n2 426 320\n1 107 80\n3 1 1\n";
    }

    std::string log() const { return quvtest::readFile(logPath); }

    // Ends the run through its 'quit' file.
    void quit()
    {
        std::ofstream(run.path("quit")) << "\n";
        EXPECT_TRUE(exitedWith(0, run.wait()));
    }

    quvtest::TempDir _home;
    quvtest::TempDir _logs;
    const std::string logPath = _logs.file("viewer.log");
    ScriptRun run{"help.py", ScriptRun::testFile("gui/help.py")};
    std::string queue;
    std::string window;
};

TEST_F(HtmlViewerScript, TheViewerGetsThePageSizedAndCentredAndQuitsAtShutdown)
{
    startAndReadNames();
    ASSERT_TRUE(shown()) << log() << run.err();
    EXPECT_TRUE(shmExists(queue));

    quit();
    ASSERT_TRUE(quvtest::waitFor([&] { return log().find("\n6\n") != std::string::npos; }, 30.0)) << log();
    // The render loop's end hides the viewer; the shutdown's quit clears the
    // queue first, so the hide arrives only when the viewer took it in between.
    EXPECT_TRUE(log() == shownLog() + "6\n" || log() == shownLog() + "4\n6\n") << log();
    EXPECT_FALSE(shmExists(queue));
    EXPECT_FALSE(shmExists(queue + "_Lock"));
}

TEST_F(HtmlViewerScript, F1OnTheWindowShowsTheScriptsHelpPage)
{
    run.arguments({"key"});
    startAndReadNames();
    EXPECT_EQ("", log()) << "no viewer before the key";
    ASSERT_TRUE(run.x().focus(run.waitForWindow()));
    ASSERT_TRUE(run.x().typeKey("F1"));
    ASSERT_TRUE(shown()) << log() << run.err();
    EXPECT_EQ(shownLog(), log().substr(0, shownLog().size()));
    quit();
}

} // namespace
