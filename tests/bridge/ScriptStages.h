#pragma once
// The stages of a world script that the test reads the window at (the
// script prints "stage N" and waits for the file "ackN", script_checks.py),
// and the run of a mapping table through the recording facade.

#include "tests/support/ScriptRun.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quvtest {

// Waits for the script to reach the stage, then until `seen` accepts a
// capture of its window (hang guard 30 s), then lets the script go on;
// whether the window was accepted.
inline bool stageSeen(ScriptRun& run, int number, const std::function<bool(const WindowImage&)>& seen)
{
    bool shown = run.waitForOutput("stage " + std::to_string(number) + "\n");
    bool accepted = false;
    for (int i = 0; i < 600 && shown && !accepted && run.running(); ++i)
    {
        const WindowImage image = run.capture();
        accepted = image && seen(image);
        if (!accepted)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ofstream(run.path("ack" + std::to_string(number))) << "ok";
    return shown && accepted;
}

// Runs the mapping table bridge/<table> (recorded_rows.py) through quvrun_rec
// with the arguments, and checks that it ended by itself with every row right.
inline void expectMappingTablePasses(const std::string& table, std::vector<std::string> arguments = {})
{
    ScriptRun run(table, ScriptRun::testFile("bridge/" + table));
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    run.file("recorded_rows.py", ScriptRun::testFile("bridge/recorded_rows.py"));
    run.program(ScriptRun::buildFile("bin/quvrun_rec")).arguments(std::move(arguments));
    ChildResult result = run.run();
    EXPECT_TRUE(exitedWith(0, result)) << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find(" failed 0\n")) << result.out << result.err;
}

} // namespace quvtest
