#pragma once
// One run of a world script through a program of the build (quvrun unless
// another is asked for), in a process group of its own, on the test
// program's private X server:
//
//     quvtest::ScriptRun run("spin.py", quvtest::ScriptRun::testFile("anim/spin.py"));
//     run.config("quv.clearcolor = 0.2 0.3 0.4\n").arguments({quvtest::ScriptRun::buildFile("samples/box.osgt")});
//     quvtest::ChildResult result = run.run();
//     EXPECT_TRUE(quvtest::exitedWith(0, result));
//
// The script, its quvcore.cfg and extra files are written into a fresh
// folder, which is the run's working folder; the program gets the script's
// name relative to it. Output goes to files that can be
// read while the script runs. Every wait is bounded by a hang guard that kills
// the whole process group; so does the destructor. Always check the exit code:
// a crash at exit otherwise passes unnoticed.
//
// The window of the script is found by its title, the script's file name
// without its extension. The X helpers replace the process's X error handler
// (see XClient.h); use them in programs that do not run the engine themselves.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quvtest {

// Success when the run exited by itself with the code; otherwise says how it
// ended (signal, hang guard, other code) with its output.
::testing::AssertionResult exitedWith(int code, const ChildResult& result);
// Success when the text holds the parts in this order (each after the end of
// the one before); otherwise names the first part that does not follow.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& parts);
// Success when a script that checks itself passed: it exited with 0, printed
// no "FAILED" line and no "** ERROR" line, and printed its last line (given
// without the line break); otherwise says which and shows the output.
::testing::AssertionResult passedChecks(const ChildResult& result, const std::string& lastLine);

// Gives a run of one of the build's programs the sanitizer runtimes' options
// that ScriptRun's runs get (the suppressions; nothing changes in other builds).
void setSanitizerOptions(ChildProcess& child);

class ScriptRun
{
public:
    // The default hang guard, in seconds: far above any run's time.
    static constexpr double kHangGuard = 120.0;

    // A run of the script text, saved as `fileName` (which may name a
    // subfolder) in the run's folder.
    ScriptRun(const std::string& fileName, const std::string& script);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // The text of a file of the test sources ("bridge/keys.py").
    static std::string testFile(const std::string& path);
    // The path of a file of the build tree ("samples/box.osgt", "bin/quvrun").
    static std::string buildFile(const std::string& path);

    // Before start: the text of the run's quvcore.cfg (none by default).
    ScriptRun& config(const std::string& text);
    // Before start: a file beside the script (folders are made as needed).
    ScriptRun& file(const std::string& name, const std::string& bytes);
    // Before start: the program that runs the script (quvrun by default).
    ScriptRun& program(const std::string& path);
    // Before start: a command prefix the program runs under, such as a
    // TwoMachineRig's `inMaster()` (none by default).
    ScriptRun& within(std::vector<std::string> prefix);
    // Before start: arguments before the script's path, and after it.
    ScriptRun& options(std::vector<std::string> before);
    ScriptRun& arguments(std::vector<std::string> after);
    // Before start: a variable of the run's environment (the test's otherwise).
    ScriptRun& env(const std::string& name, const std::string& value);
    ScriptRun& unsetEnv(const std::string& name);
    // Before start: run without any X server (DISPLAY unset).
    ScriptRun& withoutDisplay();
    // Before start, for runs of third-party plug-ins known to leak: in the
    // AddressSanitizer build, libraries the program closes stay mapped, so its
    // leak report names their frames and their suppressions apply (nothing in
    // other builds, whose runs close libraries as users' runs do).
    ScriptRun& keepLibrariesForLeakReports();

    // The run's folder, and the path of a file in it.
    const std::string& folder() const;
    std::string path(const std::string& name) const;

    // Starts the private X server when needed, then the program; false when
    // either cannot be started.
    bool start();
    // Whether the program still runs.
    bool running();
    // Sends the signal to the program itself (not its group) while it runs.
    void signal(int number);
    // Waits for the end, at most `seconds`, killing the group then.
    ChildResult wait(double seconds = kHangGuard);
    // start and wait; a default result (exit code -1) when it cannot start.
    ChildResult run(double seconds = kHangGuard);
    // What the program wrote so far.
    std::string out() const;
    std::string err() const;
    // Waits (while the program runs, at most `seconds`) until its standard
    // output holds the text; whether it does.
    bool waitForOutput(const std::string& text, double seconds = 30.0);

    // The script's window; 0 while it does not exist.
    unsigned long window();
    // Waits (at most `seconds`) for the script's window; 0 when it never came.
    unsigned long waitForWindow(double seconds = 30.0);
    // The script's window as the server shows it; empty while there is none.
    WindowImage capture();
    // The test's connection to the run's X server (opened on first use).
    XClient& x();

private:
    std::string _fileName;
    std::string _title;
    TempDir _folder;
    TempDir _output;
    std::string _program;
    std::vector<std::string> _prefix;
    std::vector<std::string> _options;
    std::vector<std::string> _arguments;
    std::vector<std::pair<std::string, std::string>> _setEnvironment;
    std::vector<std::string> _unsetEnvironment;
    bool _display = true;
    std::unique_ptr<ChildProcess> _child;
    std::unique_ptr<XClient> _x;
};

} // namespace quvtest
