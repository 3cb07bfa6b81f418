#pragma once
// Shared steps of the plug-in host tests: the test plug-ins copied into the
// installation's plug-ins folder, and the call log they append to.

#include "tests/scene/InstallationEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quvtest {

// Copies the test plug-in (e.g. "test_sensor") into <install>/plug-ins as
// lib<name>.so, so that the engine loads it as "<name>.dll".
inline void installPlugin(const std::string& name)
{
    InstallationEnvironment& installation = InstallationEnvironment::get();
    InstallationEnvironment::copyPlugin("lib" + name + ".so",
                                        installation.folder(installation.installation(), "plug-ins"));
}

// The log of the test plug-ins' entry calls, started empty.
class PluginCallLog
{
public:
    PluginCallLog() : _path(InstallationEnvironment::get().data() + "/plugin-calls.log")
    {
        std::ofstream(_path, std::ios::trunc);
        setenv("QUV_TEST_PLUGIN_LOG", _path.c_str(), 1);
    }
    ~PluginCallLog() { unsetenv("QUV_TEST_PLUGIN_LOG"); }
    // Empties the log.
    void clear() const { std::ofstream(_path, std::ios::trunc); }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::ifstream in(_path);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    // Lines that start with the prefix.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> result;
        for (const std::string& line : lines())
            if (line.compare(0, prefix.size(), prefix) == 0)
                result.push_back(line);
        return result;
    }

private:
    std::string _path;
};

} // namespace quvtest
