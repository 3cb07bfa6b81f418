#include "launcher/LaunchArguments.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quv {
namespace launcher {

std::string absoluteScriptPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::vector<std::string> scriptArguments(const std::string& absolutePath, int argc, char** argv)
{
    std::vector<std::string> arguments{absolutePath};
    for (int i = 3; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

unsigned long decimalWindowId(const char* text)
{
    if (!text || *text < '0' || *text > '9')
        return 0;
    for (const char* at = text; *at; ++at)
        if (*at < '0' || *at > '9')
            return 0;
    errno = 0;
    const unsigned long id = std::strtoul(text, nullptr, 10);
    return errno == ERANGE ? 0 : id;
}

} // namespace launcher
} // namespace quv
