#pragma once
// A temporary installation for a script run ($QUV_HOME): links to the
// build's bin, python and samples folders, and the test plug-ins copied into
// its plug-ins folder.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quvtest {

// Fills the folder; the plug-ins are file names of the test plug-in folder
// ("libtest_sensor.so"). Returns the folder's path with a trailing slash.
inline std::string makeScriptInstallation(const TempDir& home, const std::vector<std::string>& plugins)
{
    for (const char* entry : {"bin", "python", "samples"})
        std::filesystem::create_directory_symlink(ScriptRun::buildFile(entry), home.path() + "/" + entry);
    std::filesystem::create_directory(home.path() + "/plug-ins");
    for (const std::string& plugin : plugins)
        std::filesystem::copy_file(std::string(QUVTEST_PLUGIN_DIR) + "/" + plugin,
                                   home.path() + "/plug-ins/" + plugin);
    return home.path() + "/";
}

} // namespace quvtest
