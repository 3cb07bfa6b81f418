// Quit signals on runs of tests/bridge/quit_loop.py and quit_wait.py through
// the runner stand-in: the first ends the render loop and interrupts the
// script (KeyboardInterrupt in its main thread), wherever it loops or waits; a
// second ends the process at once with 128 + the signal's number, and so does
// a close (SIGTERM, SIGHUP) that the run has not answered 5 s later.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

const int kSignals[] = {SIGINT, SIGTERM};

// A run of quit_loop.py looping where the mode says.
ScriptRun& loopingIn(ScriptRun& run, const char* mode)
{
    return run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py")).arguments({mode});
}

// Sends the started run the signal once its output holds the text.
::testing::AssertionResult signalledOncePrinted(ScriptRun& run, const std::string& text, int signal)
{
    if (!run.waitForOutput(text, 90.0))
        return ::testing::AssertionFailure() << "the run never printed \"" << text << "\"\n"
                                             << run.out() << run.err();
    run.signal(signal);
    return ::testing::AssertionSuccess();
}

// A script stuck in its own body, before the graphics start, ends with the
// interrupt's error (exit code 1); one stuck in an update handler ends the
// loop, whose exit handler still runs, with exit code 0.
TEST(QuitSignals, TheFirstInterruptsAScriptThatLoopsForever)
{
    struct Case
    {
        const char* mode;
        bool display;
        int exitCode;
    };
    const Case cases[] = {{"top", false, 1}, {"handler", true, 0}};
    for (const Case& c : cases)
        for (int signal : kSignals)
        {
            SCOPED_TRACE(std::string(c.mode) + " " + strsignal(signal));
            ScriptRun run("quit_loop.py", ScriptRun::testFile("bridge/quit_loop.py"));
            loopingIn(run, c.mode);
            if (!c.display)
                run.withoutDisplay();
            ASSERT_TRUE(run.start());
            ASSERT_TRUE(signalledOncePrinted(run, "looping", signal));
            const ChildResult result = run.wait();
            EXPECT_TRUE(quvtest::exitedWith(c.exitCode, result));
            EXPECT_NE(std::string::npos, result.err.find("KeyboardInterrupt")) << result.err;
            if (c.display)
            {
                EXPECT_NE(std::string::npos, result.out.find("exit handler ran\n")) << result.out;
            }
        }
}

// A script that catches the interrupt and loops again is ended by the second
// signal, without waiting for anything.
TEST(QuitSignals, TheSecondEndsTheProcessAtOnce)
{
    for (int signal : kSignals)
    {
        SCOPED_TRACE(strsignal(signal));
        ScriptRun run("quit_loop.py", ScriptRun::testFile("bridge/quit_loop.py"));
        loopingIn(run, "stubborn").withoutDisplay();
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(signalledOncePrinted(run, "looping", signal));
        ASSERT_TRUE(signalledOncePrinted(run, "interrupted", signal));
        EXPECT_TRUE(quvtest::exitedWith(128 + signal, run.wait()));
    }
}

// How long a run may take to end once the first signal has reached a main
// thread that waits: its waits last an hour, so a run that ends within this
// was woken by the signal.
constexpr double kPromptEnd = 2.0;

// The main thread waits in a blocking call, which the signal cuts short as a
// Ctrl-C does in an interpreter of its own: KeyboardInterrupt there, which
// ends the script's body (with exit code 1 before the graphics start, as any
// error there does) and the run.
TEST(QuitSignals, TheFirstReachesAMainThreadThatWaitsInABlockingCall)
{
    struct Case
    {
        const char* mode;
        bool display;
        int exitCode;
    };
    const Case cases[] = {{"sleep", false, 1},  {"graphics_sleep", true, 0}, {"recv", true, 0},
                          {"select", false, 1}, {"queue", false, 1},         {"input", false, 1}};
    for (const Case& c : cases)
        for (int signal : kSignals)
        {
            SCOPED_TRACE(std::string(c.mode) + " " + strsignal(signal));
            ScriptRun run("quit_wait.py", ScriptRun::testFile("bridge/quit_wait.py"));
            run.arguments({c.mode});
            if (!c.display)
                run.withoutDisplay();
            ASSERT_TRUE(run.start());
            ASSERT_TRUE(signalledOncePrinted(run, "waiting", signal));
            const ChildResult result = run.wait(kPromptEnd);
            EXPECT_TRUE(quvtest::exitedWith(c.exitCode, result));
            EXPECT_NE(std::string::npos, result.err.find("KeyboardInterrupt")) << result.err;
        }
}

// A close or a shutdown ends the run within a bounded time even when a script
// thread holds the interpreter's exit: 5 s after the signal, with one line
// that says so, as a second signal would.
TEST(QuitSignals, ACloseEndsARunThatAScriptThreadHolds)
{
    for (int signal : {SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signal));
        const std::string line =
            std::string("** The run did not end within 5 s of SIG") + sigabbrev_np(signal) + ", so it ends now\n";
        ScriptRun run("quit_wait.py", ScriptRun::testFile("bridge/quit_wait.py"));
        run.arguments({"thread"});
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(signalledOncePrinted(run, "waiting", signal));
        const ChildResult result = run.wait(8.0);
        EXPECT_TRUE(quvtest::exitedWith(128 + signal, result));
        const std::size_t at = result.err.find(line);
        EXPECT_NE(std::string::npos, at) << result.err;
        EXPECT_EQ(std::string::npos, result.err.find(line, at + 1)) << result.err;
    }
}

// An interrupt is the script's to catch: one that does waits again, and only
// the second signal ends it.
TEST(QuitSignals, AScriptThatCatchesTheInterruptWaitsOnUntilTheSecond)
{
    ScriptRun run("quit_wait.py", ScriptRun::testFile("bridge/quit_wait.py"));
    run.arguments({"stubborn"}).withoutDisplay();
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(signalledOncePrinted(run, "waiting", SIGINT));
    ASSERT_TRUE(signalledOncePrinted(run, "interrupted\nwaiting", SIGINT));
    const ChildResult result = run.wait(kPromptEnd);
    EXPECT_TRUE(quvtest::exitedWith(128 + SIGINT, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"waiting\n", "interrupted\n", "waiting\n"}));
}

} // namespace
