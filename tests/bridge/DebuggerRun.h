#pragma once
// A run of tests/bridge/fake_ide.py, which starts the bridge's test host on
// tests/bridge/debug_script.py with the test quvbdb.py beside it and serves
// the debugger's pipe pair for the scenario.

#include "tests/support/ScriptRun.h"

#include <memory>
#include <string>

namespace bridgetest {

inline std::unique_ptr<quvtest::ScriptRun> debuggerScenario(const std::string& scenario)
{
    using quvtest::ScriptRun;
    auto run = std::make_unique<ScriptRun>("fake_ide.py", ScriptRun::testFile("bridge/fake_ide.py"));
    run->program(QUV_PYTHON3).arguments({QUV_BRIDGE_HOST, scenario});
    run->file("debug_script.py", ScriptRun::testFile("bridge/debug_script.py"));
    run->file("quvbdb.py", ScriptRun::testFile("bridge/quvbdb.py"));
    return run;
}

} // namespace bridgetest
