// The event bridge's scripts in tests/bridge/ through the runner stand-in on
// the X display: timers moving the box, keys typed through XTEST (a key
// mapped for the run where the keyboard has none), directors at exit (one
// still inside the engine too), posted calls and the tables of the bridge.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;
using quvtest::exitedWith;

const std::string kBox = ScriptRun::buildFile("samples/box.osgt");

// One script of tests/bridge/ with the clear colour (51, 77, 102) and the options.
class BridgeScript : public ScriptRun
{
public:
    BridgeScript(const std::string& script, const std::string& options, std::vector<std::string> arguments = {})
        : ScriptRun(script, testFile("bridge/" + script))
    {
        config("quv.clearcolor = 0.2 0.3 0.4\n" + options);
        this->arguments(std::move(arguments));
    }
};

// The first column of the image's middle row whose colour is not the clear
// colour; -1 when the row shows none or there is no image.
int firstDrawnColumn(const quvtest::WindowImage& image)
{
    for (int x = 0; image && x < image.width; ++x)
        if (!quvtest::nearColour(image.at(x, image.height / 2), {51, 77, 102}))
            return x;
    return -1;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ScriptEvents, TimerMovesTheBoxAndSysExitEndsTheRun)
{
    BridgeScript run("timer.py", "quv.max_frame_rate = 30\n", {kBox});
    ASSERT_TRUE(run.start());
    std::set<int> columns;
    // The run ends by itself; the deadline only guards a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (run.running() && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int column = firstDrawnColumn(run.capture());
        if (column >= 0)
            columns.insert(column);
    }
    ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(7, result));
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

// Puts the pointer into the run's window once it is shown. Keys go to the
// window under the pointer only while it is mapped: a window found but not
// yet shown lets the first key reach the root.
void pointIntoWindow(ScriptRun& run)
{
    unsigned long window = run.waitForWindow();
    ASSERT_NE(0u, window);
    for (int i = 0; i < 1500 && !run.capture() && run.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(run.capture()) << "the window was never shown";
    ASSERT_TRUE(run.x().movePointer(window, 40, 40));
}

// Starts keys.py, puts the pointer into its window and waits for its director.
void startKeys(ScriptRun& run)
{
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("director waiting")) << run.out();
    ASSERT_TRUE(run.waitForOutput("ready")) << run.out();
    pointIntoWindow(run);
}

TEST(ScriptEvents, KeysReachHandlersAndADirectorWaitingForQ)
{
    BridgeScript run("keys.py", "");
    ASSERT_NO_FATAL_FAILURE(startKeys(run));
    ASSERT_TRUE(run.x().typeKey("a"));
    ASSERT_TRUE(run.waitForOutput("up 'a'"));
    ASSERT_TRUE(run.x().typeKey("b"));
    ASSERT_TRUE(run.waitForOutput("up 'b'"));
    ASSERT_TRUE(run.x().typeKey("udiaeresis"));
    ASSERT_TRUE(run.waitForOutput("char '\xC3\xBC'")) << run.out();
    EXPECT_EQ(std::string::npos, run.out().find("director woke")) << "the director woke before 'q'";
    ASSERT_TRUE(run.x().typeKey("q"));
    ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(0, result));
    for (const char* line : {"down 'a'\n", "second 'a'\n", "up 'a'\n", "down 'b'\n", "char 'a'\n", "director woke 'q'\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("second 'b'")) << "True did not stop the list";
    EXPECT_EQ(1, countOf(result.out, "director woke"));
}

TEST(ScriptEvents, ADirectorWakesOnAKeyNoScriptHandles)
{
    BridgeScript run("keys.py", "", {"nohandler"});
    ASSERT_NO_FATAL_FAILURE(startKeys(run));
    ASSERT_TRUE(run.x().typeKey("a"));
    ASSERT_TRUE(run.x().typeKey("q"));
    ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("director woke 'q'\n")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("down ")) << result.out;
}

// A subscribed window message reaches its script handler on the window
// thread while the main thread waits in Python with the interpreter lock
// released; the key then arrives as KEYDOWN_EVENT and the run ends cleanly.
TEST(ScriptEvents, WindowMessagesArriveWhileTheMainThreadBlocksInPython)
{
    for (const char* blocking : {"subprocess", "sleep"})
    {
        SCOPED_TRACE(blocking);
        BridgeScript run("window_messages.py", "", {blocking});
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.waitForOutput("blocking in")) << run.out() << run.err();
        ASSERT_NO_FATAL_FAILURE(pointIntoWindow(run));
        ASSERT_TRUE(run.x().typeKey("a"));
        ChildResult result = run.wait();
        EXPECT_TRUE(exitedWith(0, result));
        EXPECT_TRUE(quvtest::inOrder(result.out, {"message 0x100 wParam 65\n", "unblocked\n", "key 'a'\n"}));
    }
}

// The order of events shows the stop: the quit, the exit handler, A's end,
// then the process exit before C's sleep is over; no clock is compared.
// A must see the exit handler's flag within the exit timeout, so the run
// keeps the default two seconds: half a second was too short for a loaded
// two-core machine, where A was forced before it got the interpreter lock.
TEST(ScriptEvents, DirectorsRunBesideFramesAndAreStoppedAtExit)
{
    BridgeScript run("directors.py", "", {kBox});
    ChildResult result = run.run();
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"quit after 60 frames\n", "exit handler\n", "A ended\n"}));
    EXPECT_EQ(std::string::npos, result.out.find("C woke")) << "the run waited for the sleeping director";
    EXPECT_NE(std::string::npos, result.err.find("in b\n")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("DirectorKilled: ** WARNING: Director function killed by Quvane\n"))
        << result.err;
    EXPECT_NE(std::string::npos, result.err.find("** WARNING: Failed to kill all running director functions.\n"
                                                 "            Quvane unable to exit cleanly.\n"))
        << result.err;
}

// A director that would not end is inside the engine, waiting for a file, when
// the run ends; the file then arrives. The engine stays whole under it (the
// shutdown leaves it standing) and the runner ends the process with the
// script's exit code, without the static destructors that would pull the
// engine away from the director. The test holds the run stopped while it
// hands the file over, so the director's read ends during the shutdown.
TEST(ScriptEvents, ARunEndsCleanlyWithADirectorStillInsideTheEngine)
{
    BridgeScript run("stuck_director.py", "quv.director.exit_timeout = 0\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("director reading", 90.0)) << run.out() << run.err();
    const std::string gaveUp = "            Quvane unable to exit cleanly.\n";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (run.err().find(gaveUp) == std::string::npos && run.running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.signal(SIGSTOP);
    const int pipe = ::open(run.path("slow.osgt").c_str(), O_WRONLY | O_NONBLOCK);
    if (pipe >= 0)
    {
        const std::string model = quvtest::readFile(kBox);
        EXPECT_EQ(static_cast<ssize_t>(model.size()), ::write(pipe, model.data(), model.size()));
        ::close(pipe);
    }
    run.signal(SIGCONT);
    const ChildResult result = run.wait();
    EXPECT_TRUE(exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"director reading\n", "quit\n"}));
    EXPECT_NE(std::string::npos, result.err.find("** WARNING: Failed to kill all running director functions.\n" + gaveUp))
        << result.err;
}

TEST(ScriptEvents, PostedCallsRunOnTheMainThread)
{
    BridgeScript run("posted.py", "");
    ChildResult result = run.run();
    EXPECT_TRUE(exitedWith(0, result));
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
    BridgeScript run("tables.py", "");
    ChildResult result = run.run();
    EXPECT_TRUE(exitedWith(0, result));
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
