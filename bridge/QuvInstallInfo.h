#pragma once
// The product's installation entry, read from the settings store that stands
// in for the registry (platform/registry): key
// HKEY_LOCAL_MACHINE\SOFTWARE\Kelmiran\Quvane5, values "Path" and "Version".
// The cluster code launches clients from the installation it names.

#include <string>

namespace QuvPython {

// The installation's folder and version, as the registry entry holds them.
struct QuvInstallRecord
{
    std::u16string path;
    std::u16string version;
};

// The text of the value `name` under `root`\`subKey`; the default (empty for
// null) when the key or the value is missing. The registry view (32, 64,
// other) has no meaning in the settings store and is ignored.
std::u16string ReadRegistryString(const char* root, const char* subKey, const char* name,
    const char16_t* defaultValue, int view);

// Fills the record and returns true when both "Path" and "Version" are present
// and not empty; otherwise leaves the record alone and returns false.
bool InstallInfo(int view, QuvInstallRecord& record);

} // namespace QuvPython
