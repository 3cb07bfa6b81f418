#pragma once
// quv::registry::RegistryStore: the read-only settings store that stands in
// for the Windows registry. Values are read from two files, both optional:
//   <installation>/bin/registry.ini
//   $XDG_CONFIG_HOME/quvane/registry.ini   (~/.config when unset or empty)
// and where both hold a value, the second one's wins. Each section is a full
// key path, such as [HKEY_CURRENT_USER\Control Panel\Mouse], followed by
// `name = value` lines; lines starting with ';' or '#' are comments. Key paths
// and value names are matched without regard to ASCII case, as the registry
// does. Values are text; callers convert them.

#include <map>
#include <mutex>
#include <string>

namespace quv {
namespace registry {

class RegistryStore
{
public:
    // The process-wide store; the files are read on the first lookup.
    static RegistryStore& get();

    // The text of the value under the key path; the default when a file, the
    // key or the value is missing.
    std::string getValue(const std::string& keyPath, const std::string& name,
        const std::string& defaultValue);
    // Reads both files again now (for a changed environment or file).
    void reload();

private:
    RegistryStore() = default;
    // Replaces every value by those of the two files; the caller holds the mutex.
    void load();
    // Adds the file's values over those already read; nothing when it cannot be opened.
    void readFile(const std::string& path);

    std::mutex _mutex;
    bool _loaded = false;
    // Lower-cased key path -> lower-cased value name -> value.
    std::map<std::string, std::map<std::string, std::string>> _keys;
};

} // namespace registry
} // namespace quv
