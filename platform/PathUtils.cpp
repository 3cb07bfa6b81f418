#include "platform/PathUtils.h"

#include "platform/Module.h"

#include <cstdlib>

namespace quv {

namespace {

const char separators[] = "/\\";

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Any function defined in quvcore locates the library; this one has no other use.
void addressInQuvcore() {}

} // namespace

std::string getDirectory(const std::string& path)
{
    size_t last = path.find_last_of(separators);
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string joinPath(const std::string& first, const std::string& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    size_t firstEnd = first.find_last_not_of(separators);
    size_t secondStart = second.find_first_not_of(separators);
    std::string result = firstEnd == std::string::npos ? std::string() : first.substr(0, firstEnd + 1);
    result += '/';
    if (secondStart != std::string::npos)
        result += second.substr(secondStart);
    return result;
}

std::string getModuleFileName(const void* addressInModule)
{
    if (!addressInModule)
        return platform::executablePath();
    return platform::modulePathOf(addressInModule);
}

std::string getInstallDirectory(const std::string& suffix)
{
    std::string folder;
    const char* home = std::getenv("QUV_HOME");
    if (home && *home)
        folder = home;
    else
        folder = getDirectory(getDirectory(
            getModuleFileName(reinterpret_cast<const void*>(&addressInQuvcore))));
    if (!folder.empty() && !endsWithSeparator(folder))
        folder += '/';
    return folder + suffix;
}

} // namespace quv
