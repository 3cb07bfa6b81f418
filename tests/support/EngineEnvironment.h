#pragma once
// The process-wide engine for a test program: built once, in a fresh working
// folder (with a quvcore.cfg when one is given), and destroyed when the
// program ends. Register it at namespace scope of one test file:
//
//     const auto* const env = quvtest::EngineEnvironment::install("quv.logLevel = LOG_DEBUG\n");
//
// Under CTest every test runs in a process of its own, so each test must set
// up whatever else it needs.

#include "core/Quv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quvtest {

class EngineEnvironment : public ::testing::Environment
{
public:
    // Registers an environment whose working folder holds this quvcore.cfg (none when empty).
    static EngineEnvironment* install(const std::string& configuration = "");
    // The engine; null before the environment was set up.
    static Quv* engine() { return s_engine; }

    void SetUp() override;
    void TearDown() override;

private:
    explicit EngineEnvironment(std::string configuration) : _configuration(std::move(configuration)) {}

    static Quv* s_engine;
    std::string _configuration;
    std::unique_ptr<TempDir> _folder;
    std::unique_ptr<ChangeDir> _workingDir;
};

} // namespace quvtest
