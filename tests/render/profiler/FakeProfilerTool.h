#pragma once
// Starts tests/render/profiler/fake_profiler_tool (the profiler tool's stand-in)
// for a process id with its commands; see the program's header for them. A
// tool that first serves is returned once it listens at both ends of the pipe:
// the engine gives the tool only a few seconds to answer, which a tool still
// starting on a loaded machine (or in a sanitizer build) may not meet.

#include "platform/ipc/Pipe.h"
#include "render/profiler/QuvProfilerClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <unistd.h>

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
    if (!tool->start(outputFolder))
        return nullptr;
    if (!commands.empty() && commands.front() == "serve")
    {
        const std::string base = quv::profiler::sharedMemoryName(processId) + "_PIPE";
        const std::string ends[] = {quv::Pipe::endpointPath(base, "_read"),
                                    quv::Pipe::endpointPath(base, "_write")};
        if (!waitFor([&] { return ::access(ends[0].c_str(), F_OK) == 0 && ::access(ends[1].c_str(), F_OK) == 0; }))
            return nullptr;
    }
    return tool;
}

} // namespace quvtest
