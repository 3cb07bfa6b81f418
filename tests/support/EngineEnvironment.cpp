#include "tests/support/EngineEnvironment.h"

namespace quvtest {

Quv* EngineEnvironment::s_engine = nullptr;

EngineEnvironment* EngineEnvironment::install(const std::string& configuration)
{
    auto* environment = new EngineEnvironment(configuration);
    ::testing::AddGlobalTestEnvironment(environment);
    return environment;
}

void EngineEnvironment::SetUp()
{
    _folder = std::make_unique<TempDir>();
    if (!_configuration.empty())
        _folder->write("quvcore.cfg", _configuration);
    _workingDir = std::make_unique<ChangeDir>(_folder->path());
    s_engine = Quv::instance(false);
}

void EngineEnvironment::TearDown()
{
    Quv::instance(true);
    s_engine = nullptr;
    _workingDir.reset();
    _folder.reset();
}

} // namespace quvtest
