#include "bridge/QuvInstallInfo.h"

#include "platform/Encoding.h"
#include "platform/registry/RegistryStore.h"

namespace QuvPython {

namespace {

const char* const kInstallKey = "SOFTWARE\\Kelmiran\\Quvane5";

} // namespace

std::u16string ReadRegistryString(const char* root, const char* subKey, const char* name,
    const char16_t* defaultValue, int /*view*/)
{
    std::u16string fallback = defaultValue ? std::u16string(defaultValue) : std::u16string();
    if (!root || !subKey || !name)
        return fallback;
    std::string keyPath = std::string(root) + "\\" + subKey;
    // A value that is present always differs from this marker, which no UTF-8
    // text can hold, so "missing" and "empty" stay apart.
    static const std::string missing("\xff");
    std::string value = quv::registry::RegistryStore::get().getValue(keyPath, name, missing);
    return value == missing ? fallback : quv::toWide(value);
}

bool InstallInfo(int view, QuvInstallRecord& record)
{
    std::u16string path = ReadRegistryString("HKEY_LOCAL_MACHINE", kInstallKey, "Path", nullptr, view);
    if (path.empty())
        return false;
    std::u16string version = ReadRegistryString("HKEY_LOCAL_MACHINE", kInstallKey, "Version", nullptr, view);
    if (version.empty())
        return false;
    record.path = path;
    record.version = version;
    return true;
}

} // namespace QuvPython
