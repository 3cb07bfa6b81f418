// Events typed into a client's window reach the master's script callback
// only once the script asked for that client's events; the cluster queries
// of a master whose clients are not observers, which makes no figures.

#include "tests/support/FakeClusterMaster.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace {

using quvtest::ChildResult;
using quvtest::ScriptRun;

// The window of that title once it is shown; 0 when it never is.
unsigned long shownWindow(ScriptRun& run, const std::string& title)
{
    unsigned long window = 0;
    quvtest::waitFor([&] {
        window = run.x().findWindow(title);
        return (window != 0 && run.x().capture(window)) || !run.running();
    }, 60);
    return window != 0 && run.x().capture(window) ? window : 0;
}

void typeInto(ScriptRun& run, unsigned long window, const char* key)
{
    ASSERT_TRUE(run.x().movePointer(window, 20, 20));
    ASSERT_TRUE(run.x().focus(window));
    // The program sees the focus change before the key.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(run.x().typeKey(key));
}

// Types the key into the window until the run prints the text: a window
// shown before its program's frames begin may still lose a key or its focus.
bool typeUntil(ScriptRun& run, unsigned long window, const char* key, const std::string& text)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        typeInto(run, window, key);
        if (run.waitForOutput(text, 3.0))
            return true;
    }
    return false;
}

TEST(ClusterMessages, AClientsKeysReachTheMastersCallbackOnlyWhenAskedFor)
{
    ScriptRun run("messages.py", ScriptRun::testFile("cluster/messages.py"));
    const unsigned short port = quvtest::freePortBlock(6);
    run.config("quv.window.width = 64\nquv.window.height = 64\n"
               "quv.cluster.master.port = " + std::to_string(port) + "\n"
               "quv.cluster.master.clients = localhost 127.0.0.1\n"
               "quv.cluster.sync_timeout = 5000\n");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForOutput("listening to the master", 60)) << run.out() << run.err();
    const unsigned long client0 = shownWindow(run, "messages client 0");
    const unsigned long master = shownWindow(run, "messages master");
    ASSERT_NE(0u, client0) << run.err();
    ASSERT_NE(0u, master) << run.err();

    // Asked for the master's keys only, the client forwards nothing.
    ASSERT_NO_FATAL_FAILURE(typeInto(run, client0, "a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(typeUntil(run, master, "x", "listening to client 0")) << run.out() << run.err();
    ASSERT_TRUE(typeUntil(run, client0, "b", "key 'b' from 2")) << run.out() << run.err();
    ASSERT_NO_FATAL_FAILURE(typeInto(run, client0, "q"));
    const ChildResult result = run.wait();
    ASSERT_TRUE(quvtest::exitedWith(0, result)) << result.out << result.err;

    for (const char* line : {"name of client 0: 'localhost'\n", "name of clients 0 and 1: ''\n",
                             "observer clients: 0\n", "observer users: []\n", "user of client 0: -1\n",
                             "source outside a callback: 1\n", "key 'x' from 1\n", "key 'q' from 2\n"})
        EXPECT_NE(std::string::npos, result.out.find(line)) << line << result.out;
    EXPECT_EQ(std::string::npos, result.out.find("key 'a'")) << result.out;
    std::smatch loading, loaded;
    ASSERT_TRUE(std::regex_search(result.out, loading, std::regex("nodes while loading: (.*)\n"))) << result.out;
    ASSERT_TRUE(std::regex_search(result.out, loaded, std::regex("nodes after loading: (.*)\n"))) << result.out;
    EXPECT_EQ(loading[1].str(), loaded[1].str()) << "no observer script ran";
}

} // namespace
