// Runs published copies of the launcher (the build's winquv_runtime with a
// trailer appended) without a display: the trailer's path and its faults, the
// script's argument list, exit codes, the console's key wait on a terminal
// (which a quit signal ends too), and a closed standard output.

#include "platform/Encoding.h"
#include "tests/launcher/PublishedCopy.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using launchertest::PublishedCopy;
using launchertest::Trailer;
using launchertest::trailerBytes;
using launchertest::wide;
using quvtest::ChildResult;
using quvtest::exitedWith;

const std::string kWarning = "** WARNING: There were errors in your script, press any key to exit\n";

// A copy whose trailer names the script by its absolute path in the copy's folder.
std::string absoluteTrailer(const std::string& folder, const std::string& script, std::uint32_t flags = 0)
{
    Trailer trailer;
    trailer.path = wide(folder + "/" + script);
    trailer.flags = flags;
    return trailerBytes(trailer);
}

struct ArgumentCase
{
    const char* name;
    std::u16string trailerPath;     // "<abs>" stands for the scripts' folder; relative paths start there
    std::vector<std::string> args;  // "<dir>" stands for the copy's folder
    std::u16string scriptFileName;  // the file argv.py is copied to
    std::string printed;            // ascii(sys.argv); "<dir>" as above
};

std::string expand(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>", at + folder.size()))
        text.replace(at, 5, folder);
    return text;
}

TEST(Launcher, ScriptSeesItsAbsolutePathAndTheArgumentsAfterTheLaunchersOwn)
{
    const ArgumentCase cases[] = {
        {"absolute path, two script arguments", u"<abs>argv.py", {"0", "<dir>", "a", "b"}, u"argv.py",
         "['<dir>/argv.py', 'a', 'b']"},
        {"no arguments at all", u"<abs>argv.py", {}, u"argv.py", "['<dir>/argv.py']"},
        {"the loading window alone", u"<abs>argv.py", {"0"}, u"argv.py", "['<dir>/argv.py']"},
        {"only the launcher's two", u"<abs>argv.py", {"0", "<dir>"}, u"argv.py", "['<dir>/argv.py']"},
        {"relative path, cleaned", u"sub/./../argv.py", {"0", "<dir>", "x y"}, u"argv.py",
         "['<dir>/argv.py', 'x y']"},
        // link/.. is cleaned away as text: the script found is the one beside
        // the copy, not one beside the link's target.
        {"symlink left alone", u"link/../argv.py", {}, u"argv.py", "['<dir>/argv.py']"},
        {"path outside the basic plane", u"<abs>argv_\U0001F600\u00E9.py", {"0", "<dir>"},
         u"argv_\U0001F600\u00E9.py", "['<dir>/argv_\\U0001f600\\xe9.py']"},
    };
    for (const ArgumentCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        quvtest::TempDir scripts;
        std::filesystem::create_directories(scripts.file("sub"));
        std::filesystem::create_directories(scripts.file("elsewhere/deeper"));
        std::filesystem::create_symlink(scripts.file("elsewhere/deeper"), scripts.file("link"));
        std::u16string path = c.trailerPath;
        if (path.rfind(u"<abs>", 0) == 0)
            path = wide(scripts.path() + "/") + path.substr(5);
        Trailer trailer;
        trailer.path = path;
        PublishedCopy copy(trailerBytes(trailer));
        launchertest::copyScript(scripts, "argv.py", quv::toUtf8(c.scriptFileName));
        launchertest::copyScript(scripts, "argv_helper.py");
        // A decoy where the symlink resolution would lead.
        scripts.write("elsewhere/argv.py", "import sys\nprint('followed the link')\nsys.exit(9)\n");
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(expand(arg, scripts.path()));
        quvtest::ChildProcess* child = copy.prepare(args);
        child->setWorkingDirectory(scripts.path());
        ChildResult result = copy.wait();
        EXPECT_TRUE(exitedWith(4, result));
        EXPECT_NE(std::string::npos, result.out.find(expand(c.printed, scripts.path()) + "\n")) << result.out;
        EXPECT_FALSE(std::filesystem::exists(scripts.file("__pycache__")));
    }
}

TEST(Launcher, TheRunIsPublishedWithThePublishPathAndTheCompositionFlag)
{
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        std::vector<std::string> args; // "<dir>" stands for the scripts' folder
        std::string printed;
    };
    const Case cases[] = {
        {"publish path given", 0x0, {"0", "/opt/published/app"},
         "quv.publish = 1\nquv.publish.path = /opt/published/app\nquv.dwm_composition = None\n"},
        {"composition off", 0x10 | 0x4, {"0", "<dir>"},
         "quv.publish = 1\nquv.publish.path = <dir>\nquv.dwm_composition = 0\n"},
        {"no publish path", 0x0, {}, "quv.publish = 1\nquv.publish.path = \nquv.dwm_composition = None\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        quvtest::TempDir scripts;
        launchertest::copyScript(scripts, "options.py");
        PublishedCopy copy(absoluteTrailer(scripts.path(), "options.py", c.flags));
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(expand(arg, scripts.path()));
        ChildResult result = copy.run(args);
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_NE(std::string::npos, result.out.find(expand(c.printed, scripts.path()))) << result.out;
    }
}

struct BrokenTrailerCase
{
    const char* name;
    Trailer trailer;
};

TEST(Launcher, ABrokenTrailerExitsWith83WithoutAnyOutput)
{
    const std::u16string path = u"/tmp/script.py";
    const std::int64_t programSize = static_cast<std::int64_t>(std::filesystem::file_size(QUV_WINQUV_RUNTIME));
    // Units that would begin one unit before the file does.
    const std::int64_t beyondByOne = (programSize + 2 * static_cast<std::int64_t>(path.size())) / 2 + 1;
    const BrokenTrailerCase cases[] = {
        {"wrong signature", {path, 0, -1, "QUVANE41"}},
        {"lower-case signature", {path, 0, -1, "quvane40"}},
        {"N = 0", {path, 0, 0}},
        // All bits set: -1 as the launcher reads N (a plain -1 here means "the path's length").
        {"N = -1", {path, 0, 0xFFFFFFFFll}},
        {"N = the largest 32-bit number", {path, 0, 0x7FFFFFFF}},
        {"N beyond the file by one unit", {path, 0, beyondByOne}},
        {"unpaired high surrogate", {u"/tmp/\xD83D.py"}},
        {"unpaired low surrogate", {u"/tmp/\xDE00.py"}},
        {"high surrogate last", {u"/tmp/script.py\xD83D"}},
        {"a zero unit", {std::u16string(u"/tmp/a\0b.py", 11)}},
    };
    for (const BrokenTrailerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PublishedCopy copy(trailerBytes(c.trailer));
        ChildResult result = copy.run({"0", copy.folder(), "a"});
        EXPECT_TRUE(exitedWith(83, result));
        EXPECT_EQ("", result.out);
        EXPECT_EQ("", result.err);
    }
    SCOPED_TRACE("no trailer at all");
    PublishedCopy plain("");
    ChildResult result = plain.run({});
    EXPECT_TRUE(exitedWith(83, result));
    EXPECT_EQ("", result.out);
    EXPECT_EQ("", result.err);
}

TEST(Launcher, TheScriptsCodeIsTheExitCodeWhereOneCanCarryIt)
{
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"7", 7}, {"255", 255}, {"256", 255}, {"-1", 255}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        quvtest::TempDir scripts;
        PublishedCopy copy(absoluteTrailer(scripts.path(), "exit_code.py"));
        launchertest::copyScript(scripts, "exit_code.py");
        EXPECT_TRUE(exitedWith(c.second, copy.run({"0", scripts.path(), c.first})));
    }
}

// A pseudo-terminal whose other side becomes the run's standard input.
class Terminal
{
public:
    Terminal()
    {
        _master = posix_openpt(O_RDWR | O_NOCTTY);
        if (_master >= 0 && grantpt(_master) == 0 && unlockpt(_master) == 0)
            _device = ptsname(_master);
    }
    ~Terminal()
    {
        if (_master >= 0)
            close(_master);
    }
    const std::string& device() const { return _device; }
    void press(char key) { ASSERT_EQ(1, write(_master, &key, 1)); }
    // The terminal's local flags (echo, line mode) as the run left them.
    tcflag_t localFlags() const
    {
        termios settings{};
        tcgetattr(_master, &settings);
        return settings.c_lflag;
    }

private:
    int _master = -1;
    std::string _device;
};

TEST(Launcher, AConsoleRunThatFailedWaitsForAKeyOnATerminal)
{
    Terminal terminal;
    ASSERT_FALSE(terminal.device().empty());
    const tcflag_t before = terminal.localFlags();
    ASSERT_EQ(tcflag_t(ICANON | ECHO), before & (ICANON | ECHO));
    quvtest::TempDir scripts;
    launchertest::copyScript(scripts, "exit_code.py");
    PublishedCopy copy(absoluteTrailer(scripts.path(), "exit_code.py", 0x2));
    copy.prepare({"0", scripts.path(), "2"})->setStandardInput(terminal.device());
    ASSERT_TRUE(copy.start());
    // Echo and line mode go off when the wait begins, after the warning.
    ASSERT_TRUE(quvtest::waitFor([&] { return (terminal.localFlags() & (ICANON | ECHO)) == 0 || !copy.running(); }, 60.0));
    EXPECT_TRUE(copy.running()) << copy.out();
    EXPECT_NE(std::string::npos, copy.out().find(kWarning)) << copy.out();
    terminal.press('k');
    ChildResult result = copy.wait();
    EXPECT_TRUE(exitedWith(2, result));
    EXPECT_EQ(before & (ICANON | ECHO), terminal.localFlags() & (ICANON | ECHO));
}

// A quit signal during the key wait ends it, as a key would.
TEST(Launcher, AQuitSignalEndsTheKeyWait)
{
    for (int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(signal));
        Terminal terminal;
        ASSERT_FALSE(terminal.device().empty());
        const tcflag_t before = terminal.localFlags();
        quvtest::TempDir scripts;
        launchertest::copyScript(scripts, "exit_code.py");
        PublishedCopy copy(absoluteTrailer(scripts.path(), "exit_code.py", 0x2));
        copy.prepare({"0", scripts.path(), "2"})->setStandardInput(terminal.device());
        ASSERT_TRUE(copy.start());
        ASSERT_TRUE(
            quvtest::waitFor([&] { return (terminal.localFlags() & (ICANON | ECHO)) == 0 || !copy.running(); }, 60.0));
        ASSERT_TRUE(copy.running()) << copy.out();
        copy.signal(signal);
        ChildResult result = copy.wait();
        EXPECT_TRUE(exitedWith(2, result));
        EXPECT_EQ(before & (ICANON | ECHO), terminal.localFlags() & (ICANON | ECHO));
    }
}

// The launcher shares the runner's handling of the quit signals: the first
// reaches a script whose main thread waits in a blocking call.
TEST(Launcher, TheFirstQuitSignalReachesAScriptThatWaits)
{
    for (int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(strsignal(signal));
        quvtest::TempDir scripts;
        scripts.write("quit_wait.py", quvtest::ScriptRun::testFile("bridge/quit_wait.py"));
        PublishedCopy copy(absoluteTrailer(scripts.path(), "quit_wait.py"));
        copy.prepare({"0", scripts.path(), "sleep"});
        ASSERT_TRUE(copy.start());
        ASSERT_TRUE(copy.waitForLine("waiting\n", 90.0)) << copy.out();
        ASSERT_TRUE(copy.running()) << copy.out();
        copy.signal(signal);
        // The script waits for an hour.
        const ChildResult result = copy.wait(2.0);
        EXPECT_TRUE(exitedWith(1, result));
        EXPECT_NE(std::string::npos, result.err.find("KeyboardInterrupt")) << result.err;
    }
}

TEST(Launcher, WithoutATerminalOrAConsoleThereIsNoWait)
{
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        bool terminal;
        const char* code;
    };
    const Case cases[] = {
        {"console, standard input on /dev/null", 0x2, false, "2"},
        {"console on a terminal, script succeeded", 0x2, true, "0"},
        {"no console, on a terminal", 0x0, true, "2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        quvtest::TempDir scripts;
        launchertest::copyScript(scripts, "exit_code.py");
        PublishedCopy copy(absoluteTrailer(scripts.path(), "exit_code.py", c.flags));
        quvtest::ChildProcess* child = copy.prepare({"0", scripts.path(), c.code});
        if (c.terminal)
            child->setStandardInput(terminal.device());
        ChildResult result = copy.wait();
        EXPECT_TRUE(exitedWith(std::stoi(c.code), result));
        EXPECT_EQ(std::string::npos, result.out.find("press any key")) << result.out;
    }
}

TEST(Launcher, AClosedStandardOutputSendsNoPrintsIntoTheScriptsFiles)
{
    quvtest::TempDir scripts;
    launchertest::copyScript(scripts, "closed_stdout.py");
    PublishedCopy copy(absoluteTrailer(scripts.path(), "closed_stdout.py"));
    copy.prepare({"0", scripts.path()})->closeStandardOutput();
    ChildResult result = copy.wait();
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_EQ("written into the file\n", quvtest::readFile(scripts.file("written.txt")));
}

} // namespace
