// The event bridge's scripts in tests/bridge/ through the runner stand-in on
// the X display: timers moving the box, keys typed through XTEST with
// xdotool, directors at exit, posted calls and the tables of the bridge.

#include "tests/bridge/ChildProcess.h"
#include "tests/render/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include "tests/bridge/XWindowSearch.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Keys go in through XTEST and pixels are read from the screen: the scripts'
// windows must not share the server with test programs running beside them.
// One server serves every test of this program, the world script's too.
const auto* const xvfb = quvtest::PrivateXvfb::install();

using quvtest::ChildProcess;
using quvtest::ChildResult;

const std::string kBox = std::string(QUV_BUILD_DIR) + "/samples/box.osgt";

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

using quvtest::findWindow;

// The first column of the window's middle row whose colour is not the
// clear colour (51, 77, 102); -1 when the row shows none or the window cannot be read.
int firstDrawnColumn(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return -1;
    XImage* image = XGetImage(display, window, 0, attributes.height / 2, attributes.width, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int found = -1;
    for (int x = 0; x < attributes.width && found < 0; ++x)
    {
        unsigned long pixel = XGetPixel(image, x, 0);
        int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
        if (std::abs(r - 51) > 3 || std::abs(g - 77) > 3 || std::abs(b - 102) > 3)
            found = x;
    }
    XDestroyImage(image);
    return found;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One script of tests/bridge/ run in a folder of its own with its options.
class ScriptRun
{
public:
    ScriptRun(const std::string& script, const std::string& options, std::vector<std::string> arguments = {})
        : _title(script.substr(0, script.rfind('.')))
    {
        _folder.write(script, readFile(std::string(QUV_BRIDGE_TEST_DIR) + "/" + script));
        _folder.write("quvcore.cfg", "quv.clearcolor = 0.2 0.3 0.4\n" + options);
        arguments.insert(arguments.begin(), _folder.file(script));
        _child = std::make_unique<ChildProcess>(std::string(QUV_BUILD_DIR) + "/bin/quvrun", arguments);
        _child->setEnv("LSAN_OPTIONS", std::string("suppressions=") + QUV_LSAN_SUPPRESSIONS);
        _child->setEnv("TSAN_OPTIONS", std::string("suppressions=") + QUV_TSAN_SUPPRESSIONS);
        _display = XOpenDisplay(nullptr);
        XSetErrorHandler(&ignoreErrors);
    }
    ~ScriptRun()
    {
        if (_display)
            XCloseDisplay(_display);
    }

    bool start() { return _display && _child->start(_output.path()); }
    bool running() { return _child->running(); }
    ChildResult wait(double seconds) { return _child->wait(seconds); }
    // What the script printed so far.
    std::string out() const { return readFile(_output.path() + "/child.out"); }
    // Waits (about 20 s at most) until the output holds the text.
    bool waitForOutput(const std::string& text)
    {
        for (int i = 0; i < 400 && running(); ++i)
        {
            if (out().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return out().find(text) != std::string::npos;
    }
    // The script's window; 0 while it does not exist.
    Window window() { return _display ? findWindow(_display, DefaultRootWindow(_display), _title) : 0; }
    Display* display() const { return _display; }

private:
    std::string _title;
    quvtest::TempDir _folder;
    quvtest::TempDir _output;
    std::unique_ptr<ChildProcess> _child;
    Display* _display = nullptr;
};

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ScriptEvents, TimerMovesTheBoxAndSysExitEndsTheRun)
{
    ScriptRun run("timer.py", "quv.max_frame_rate = 30\n", {kBox});
    ASSERT_TRUE(run.start());
    std::set<int> columns;
    for (int i = 0; i < 400 && run.running(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Window window = run.window();
        int column = window ? firstDrawnColumn(run.display(), window) : -1;
        if (column >= 0)
            columns.insert(column);
    }
    ChildResult result = run.wait(30.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(7, result.exitCode) << result.out << result.err;
    ASSERT_GE(columns.size(), 2u) << "the box was seen in one place only";
    EXPECT_GT(*columns.rbegin() - *columns.begin(), 10);
    EXPECT_NE(std::string::npos, result.out.find("callback 1\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("exit handler ()\n")) << result.out;
    std::size_t at = result.out.find("ticks 60 frames ");
    ASSERT_NE(std::string::npos, at) << result.out;
    int frames = std::atoi(result.out.c_str() + at + 16);
    EXPECT_LE(std::abs(frames - 60), 1) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("elapsed ok True")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
}

// Starts keys.py, puts the pointer into its window and waits for its director.
void startKeys(ScriptRun& run)
{
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("director waiting")) << run.out();
    ASSERT_TRUE(run.waitForOutput("ready")) << run.out();
    Window window = 0;
    for (int i = 0; i < 200 && !window; ++i)
    {
        window = run.window();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(0u, window);
    ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(window) + " 40 40"));
}

TEST(ScriptEvents, KeysReachHandlersAndADirectorWaitingForQ)
{
    ScriptRun run("keys.py", "");
    startKeys(run);
    ASSERT_TRUE(xdotool("key a"));
    ASSERT_TRUE(run.waitForOutput("up 'a'"));
    ASSERT_TRUE(xdotool("key b"));
    ASSERT_TRUE(run.waitForOutput("up 'b'"));
    ASSERT_TRUE(xdotool("type \xC3\xBC"));
    ASSERT_TRUE(run.waitForOutput("char '\xC3\xBC'")) << run.out();
    EXPECT_EQ(std::string::npos, run.out().find("director woke")) << "the director woke before 'q'";
    ASSERT_TRUE(xdotool("key q"));
    ChildResult result = run.wait(20.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    for (const char* line : {"down 'a'\n", "second 'a'\n", "up 'a'\n", "down 'b'\n", "char 'a'\n", "director woke 'q'\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("second 'b'")) << "True did not stop the list";
    EXPECT_EQ(1, countOf(result.out, "director woke"));
}

TEST(ScriptEvents, ADirectorWakesOnAKeyNoScriptHandles)
{
    ScriptRun run("keys.py", "", {"nohandler"});
    startKeys(run);
    ASSERT_TRUE(xdotool("key a q"));
    ChildResult result = run.wait(20.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("director woke 'q'\n")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("down ")) << result.out;
}

TEST(ScriptEvents, DirectorsRunBesideFramesAndAreStoppedAtExit)
{
    ScriptRun run("directors.py", "quv.director.exit_timeout = 0.5\n", {kBox});
    ASSERT_TRUE(run.start());
    ChildResult result = run.wait(30.0);
    double ended = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    std::size_t at = result.out.find("seconds ");
    ASSERT_NE(std::string::npos, at) << result.out;
    EXPECT_LE(std::atof(result.out.c_str() + at + 8), 5.0) << result.out;
    at = result.out.find("quit at ");
    ASSERT_NE(std::string::npos, at) << result.out;
    EXPECT_LT(ended - std::atof(result.out.c_str() + at + 8), 3.0) << "the run did not end within 3 s of the quit";
    EXPECT_NE(std::string::npos, result.out.find("A ended\n")) << result.out;
    EXPECT_NE(std::string::npos, result.err.find("in b\n")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("DirectorKilled: ** WARNING: Director function killed by Quvane\n"))
        << result.err;
    EXPECT_NE(std::string::npos, result.err.find("** WARNING: Failed to kill all running director functions.\n"
                                                 "            Quvane unable to exit cleanly.\n"))
        << result.err;
}

TEST(ScriptEvents, PostedCallsRunOnTheMainThread)
{
    ScriptRun run("posted.py", "");
    ASSERT_TRUE(run.start());
    ChildResult result = run.wait(30.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    for (const char* line : {"error Function is not a callbbable object\n", "f director (1,) {'k': 2} main\n",
             "f thread (1,) {'k': 2} main\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << result.out;
    std::size_t first = result.out.find("f first () {} main\n");
    std::size_t second = result.out.find("f second () {} main\n");
    ASSERT_NE(std::string::npos, first) << result.out;
    ASSERT_NE(std::string::npos, second) << result.out;
    EXPECT_LT(first, second);
    EXPECT_EQ(1, countOf(result.out, "exit call ran\n")) << result.out;
}

TEST(ScriptEvents, TablesThroughTheModule)
{
    ScriptRun run("tables.py", "");
    ASSERT_TRUE(run.start());
    ChildResult result = run.wait(30.0);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    const char* const lines[] = {
        "trigger not stopped -> 0\n",
        "trigger stopped -> 1\n",
        "cleared -> 0\n",
        "reused ids -> True\n",
        "str callable -> TypeError: Callback definitions require function pointers not string names. "
        "Remove quotes around function name.\n",
        "event class method -> TypeError: quv.EventClass instance method passed to quv.callback(), "
        "use self.callback() instead\n",
        "float event id -> 1\n",
        "376 toggle -> False\n",
        "376 set -> True\n",
        "376 clear -> False\n",
        "77 -> '\xC3\xBC'\n",
        "77 bad -> None\n",
        "versions -> [1, 1, 0, -1]\n",
        "mask -> 18446744073709551615\n",
        "object event -> (1, [('n',)])\n",
        "object event removed -> (0, 1)\n",
        "object handler not callable -> TypeError: Event function object is not callable\n",
        "358 view -> 0\n",
        "camera -> True\n",
        "camera updates -> True\n",
        "camera removed -> True\n",
        "camera quiet -> True\n",
    };
    for (const char* line : lines)
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << result.out;
    EXPECT_NE(std::string::npos, result.err.find("SyntaxError")) << result.err;
}

} // namespace
