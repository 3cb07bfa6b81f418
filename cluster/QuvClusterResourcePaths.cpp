#include "cluster/QuvClusterResourcePaths.h"

#include "platform/Encoding.h"
#include "platform/fs/FolderHandle.h"
#include "platform/ipc/HeldProcess.h"

#include <nettle/sha1.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace QuvPython {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The canonical form of the path; empty when it does not resolve.
std::string canonical(const std::string& path)
{
    if (path.empty())
        return std::string();
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? std::string() : resolved.string();
}

bool atOrBelow(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (folder == "/")
        return true;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// The folders of $XDG_CONFIG_HOME/user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop" ...).
std::vector<std::string> userFolders(const std::string& home, const std::string& configHome)
{
    std::vector<std::string> folders;
    std::ifstream file(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line))
    {
        if (line.compare(0, 4, "XDG_") != 0)
            continue;
        std::size_t open = line.find("=\"");
        std::size_t close = line.rfind('"');
        if (open == std::string::npos || close <= open + 1)
            continue;
        std::string value = line.substr(open + 2, close - open - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        folders.push_back(value);
    }
    return folders;
}

} // namespace

std::string Sha1Hex(const void* bytes, std::size_t length)
{
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, length, static_cast<const std::uint8_t*>(bytes));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : digest)
    {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string ResourceFolderKey(const std::string& folder)
{
    const std::string path = canonical(folder);
    if (path.empty())
        return std::string();
    const std::u16string wide = quv::toWide(path);
    std::string bytes;
    for (char16_t unit : wide)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return Sha1Hex(bytes.data(), bytes.size());
}

bool IsResourceFolderKey(const std::string& text)
{
    if (text.size() != 40)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool IsSyncableFolder(const std::string& folder)
{
    const std::string path = canonical(folder);
    if (path.empty() || path == "/")
        return false;
    std::vector<std::string> below = {"/usr", "/etc", "/bin",  "/sbin", "/lib", "/lib64",
                                      "/boot", "/dev", "/proc", "/sys",  "/var"};
    const std::string program = quv::ipc::executableFolder();
    if (!program.empty())
        below.push_back(canonical(program + "/.."));
    for (const std::string& system : below)
        if (atOrBelow(path, canonical(system).empty() ? system : canonical(system)))
            return false;

    const std::string home = environment("HOME");
    const std::string configHome =
        isAbsolute(environment("XDG_CONFIG_HOME")) ? environment("XDG_CONFIG_HOME") : home + "/.config";
    std::vector<std::string> equal = {home, configHome, environment("XDG_DATA_HOME"), environment("XDG_CACHE_HOME"),
                                      "/tmp", environment("TMPDIR")};
    if (!home.empty())
    {
        equal.push_back(home + "/.local/share");
        equal.push_back(home + "/.cache");
    }
    for (const std::string& user : userFolders(home, configHome))
        equal.push_back(user);
    for (const std::string& other : equal)
        if (isAbsolute(other) && canonical(other) == path)
            return false;
    return true;
}

std::string ResourceCacheFolder()
{
    std::string base = environment("XDG_CACHE_HOME");
    if (!isAbsolute(base))
        base = isAbsolute(environment("HOME")) ? environment("HOME") + "/.cache" : std::string();
    if (!base.empty())
        return base + "/Kelmiran/ClusterResource5";
    std::string temporary = environment("TMPDIR");
    if (!isAbsolute(temporary))
        temporary = "/tmp";
    return temporary + "/Kelmiran-" + std::to_string(quv::platform::currentUserId()) + "/ClusterResource5";
}

} // namespace QuvPython
