#pragma once
// Starts tests/render/profiler/fake_profiler_tool (the profiler tool's stand-in)
// for a process id with its commands; see the program's header for them.

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace quvtest {

inline std::unique_ptr<ChildProcess> startFakeProfilerTool(const std::string& outputFolder, long long processId,
                                                           const std::vector<std::string>& commands)
{
    std::vector<std::string> arguments = {outputFolder, "--pid", std::to_string(processId)};
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    std::unique_ptr<ChildProcess> tool(
        new ChildProcess(std::string(QUV_BUILD_DIR) + "/bin/fake_profiler_tool", arguments));
    return tool->start(outputFolder) ? std::move(tool) : nullptr;
}

} // namespace quvtest
