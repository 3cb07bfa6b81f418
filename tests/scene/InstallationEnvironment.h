#pragma once
// The process-wide engine for a test program, built over a temporary
// installation ($QUV_HOME) in a fresh working folder, with a quvcore.cfg in
// the working folder when the test asks for one. The test plug-ins built with
// the tests can be copied anywhere. Register at namespace scope of one file:
//
//     auto* const installation = quvtest::InstallationEnvironment::install();
//
// Under CTest every test runs in a process of its own.

#include "core/Quv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace quvtest {

class InstallationEnvironment : public ::testing::Environment
{
public:
    // The configuration is made when the environment is set up, from the
    // paths it knows then (the installation and the working folder).
    using Configuration = std::function<std::string(const InstallationEnvironment&)>;

    static InstallationEnvironment* install(Configuration configuration = nullptr)
    {
        auto* environment = new InstallationEnvironment(std::move(configuration));
        ::testing::AddGlobalTestEnvironment(environment);
        s_instance = environment;
        return environment;
    }
    static InstallationEnvironment& get() { return *s_instance; }
    static Quv& engine() { return *s_instance->_engine; }

    // The installation folder, without a trailing separator.
    const std::string& installation() const { return _installation->path(); }
    // The working folder of the engine.
    const std::string& working() const { return _working->path(); }
    // A folder of the test's own for data (resource folders and the like).
    const std::string& data() const { return _data->path(); }
    // A folder of the installation or the working folder, made when missing.
    std::string folder(const std::string& base, const std::string& relative) const
    {
        const std::string path = relative.empty() ? base : base + "/" + relative;
        std::filesystem::create_directories(path);
        return path;
    }

    // Copies a test plug-in ("libquvtest.so" or "osgdb_quvtest.so") into the
    // folder under the name given (its own when empty); the copy's path.
    static std::string copyPlugin(const std::string& plugin, const std::string& folder, std::string name = "")
    {
        if (name.empty())
            name = plugin;
        const std::string target = folder + "/" + name;
        // A copy loaded earlier is mapped into the process: it is replaced by a
        // new file, never overwritten in place.
        const std::string part = target + ".part";
        std::filesystem::copy_file(std::string(QUVTEST_PLUGIN_DIR) + "/" + plugin, part,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(part, target);
        return target;
    }

    // Whether a file of that path is mapped into the process (a loaded library).
    static bool mappedIntoProcess(const std::string& path)
    {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
                return true;
        return false;
    }

    void SetUp() override
    {
        _installation = std::make_unique<TempDir>();
        _working = std::make_unique<TempDir>();
        _data = std::make_unique<TempDir>();
        if (_configuration)
            _working->write("quvcore.cfg", _configuration(*this));
        const char* home = std::getenv("QUV_HOME");
        _previousHome = home ? home : "";
        setenv("QUV_HOME", (installation() + "/").c_str(), 1);
        _changeDir = std::make_unique<ChangeDir>(working());
        _engine = Quv::instance(false);
    }

    void TearDown() override
    {
        Quv::instance(true);
        _engine = nullptr;
        _changeDir.reset();
        setenv("QUV_HOME", _previousHome.c_str(), 1);
        _data.reset();
        _working.reset();
        _installation.reset();
    }

private:
    explicit InstallationEnvironment(Configuration configuration) : _configuration(std::move(configuration)) {}

    static inline InstallationEnvironment* s_instance = nullptr;
    Configuration _configuration;
    std::unique_ptr<TempDir> _installation;
    std::unique_ptr<TempDir> _working;
    std::unique_ptr<TempDir> _data;
    std::unique_ptr<ChangeDir> _changeDir;
    std::string _previousHome;
    Quv* _engine = nullptr;
};

} // namespace quvtest
