#include "platform/registry/RegistryStore.h"

#include "platform/PathUtils.h"
#include "platform/StringUtils.h"

#include <cstdlib>
#include <fstream>

namespace quv {
namespace registry {

namespace {

const char* const kBlank = " \t";

std::string userFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return joinPath(config, "quvane/registry.ini");
    const char* home = std::getenv("HOME");
    if (home && *home)
        return joinPath(home, ".config/quvane/registry.ini");
    return std::string();
}

} // namespace

RegistryStore& RegistryStore::get()
{
    static RegistryStore store;
    return store;
}

std::string RegistryStore::getValue(const std::string& keyPath, const std::string& name,
    const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_loaded)
        load();
    auto key = _keys.find(toLower(keyPath));
    if (key == _keys.end())
        return defaultValue;
    auto value = key->second.find(toLower(name));
    return value == key->second.end() ? defaultValue : value->second;
}

void RegistryStore::reload()
{
    std::lock_guard<std::mutex> lock(_mutex);
    load();
}

void RegistryStore::load()
{
    _keys.clear();
    readFile(getInstallDirectory("bin/registry.ini"));
    std::string user = userFilePath();
    if (!user.empty())
        readFile(user);
    _loaded = true;
}

void RegistryStore::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    skipByteOrderMark(in);
    std::map<std::string, std::string>* section = nullptr;
    std::string line;
    while (getLine(in, line))
    {
        line = trim(line, kBlank);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            section = &_keys[toLower(trim(line.substr(1, line.size() - 2), kBlank))];
            continue;
        }
        std::string::size_type equals = line.find('=');
        if (!section || equals == std::string::npos)
            continue;
        std::string name = toLower(trim(line.substr(0, equals), kBlank));
        (*section)[name] = trim(line.substr(equals + 1), kBlank);
    }
}

} // namespace registry
} // namespace quv
