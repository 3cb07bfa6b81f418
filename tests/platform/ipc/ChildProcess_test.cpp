// The test support's child processes (tests/support/ChildProcess.h): a test
// that starts a program again in the folder of an earlier run and waits for a
// line must see only what the new run wrote, and a process object started
// again reports only how the new run ended.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using quvtest::ChildProcess;
using quvtest::ChildResult;

TEST(ChildProcessOutput, ANewStartShowsNothingOfTheFoldersEarlierRun)
{
    quvtest::TempDir output;
    quvtest::TempDir gate;
    const std::string fifo = gate.path() + "/stdin";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // A child empties its files at some moment of its own after the fork, so
    // one start may find them emptied already: several are tried.
    for (int round = 0; round < 10; ++round)
    {
        ChildProcess earlier("/bin/sh", {"-c", "echo earlier; echo earlier >&2"});
        const ChildResult done = ChildProcess::run(earlier, output.path());
        ASSERT_EQ(0, done.exitCode) << done.err;
        ASSERT_EQ("earlier\n", done.out);

        // Its standard input, a FIFO without a writer, holds the new child
        // before it runs its program, until the writer comes.
        ChildProcess later("/bin/sh", {"-c", "echo later"});
        later.setStandardInput(fifo);
        ASSERT_TRUE(later.start(output.path()));
        EXPECT_EQ("", later.out()) << "round " << round;
        EXPECT_EQ("", later.err()) << "round " << round;
        int writer = -1;
        EXPECT_TRUE(quvtest::waitFor([&] { return (writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
        if (writer >= 0)
            ::close(writer);
        const ChildResult result = later.wait(30.0);
        EXPECT_EQ(0, result.exitCode);
        EXPECT_EQ("later\n", result.out);
        EXPECT_EQ("", result.err);
    }
}

TEST(ChildProcessResult, ANewStartForgetsHowTheEarlierRunEnded)
{
    quvtest::TempDir folder;
    const std::string exitNow = folder.path() + "/exit-now";
    // Exits with 3 while the file exists, and waits far beyond the wait's limit otherwise.
    ChildProcess child("/bin/sh", {"-c", "[ -e \"$0\" ] && exit 3; exec sleep 60", exitNow});
    struct Round
    {
        bool exits;
        int exitCode;
        bool timedOut;
    };
    const Round rounds[] = {{true, 3, false}, {false, -1, true}, {true, 3, false}};
    for (const Round& round : rounds)
    {
        SCOPED_TRACE(round.exits ? "exits" : "outlives the wait");
        if (round.exits)
            folder.write("exit-now", "");
        else
            ::unlink(exitNow.c_str());
        ASSERT_TRUE(child.start(folder.path()));
        const ChildResult result = child.wait(round.exits ? 30.0 : 0.5);
        EXPECT_EQ(round.exitCode, result.exitCode);
        EXPECT_EQ(round.timedOut, result.timedOut);
        EXPECT_EQ(0, result.signal);
    }
}

} // namespace
