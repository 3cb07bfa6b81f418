#pragma once
// What the resource tests write and look at: a master's list text made by
// hand (so it can hold what no master lists) and everything in a folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quvtest {

// {"folder": key, "files": [[path, size, time], ...]} with every file at that time.
inline std::string resourceListText(const std::string& key,
                                    const std::vector<std::pair<std::string, std::uint64_t>>& files,
                                    std::uint64_t time)
{
    std::string text = "{\"folder\": \"" + key + "\", \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        std::string escaped;
        for (char c : files[i].first)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        text += (i ? ", [\"" : "[\"") + escaped + "\", " + std::to_string(files[i].second) + ", " +
                std::to_string(time) + "]";
    }
    return text + "]}";
}

// Every path in the folder, relative to it, sorted; links are listed, not followed.
inline std::vector<std::string> everythingIn(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator(); ++it)
        paths.push_back(it->path().lexically_relative(folder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace quvtest
