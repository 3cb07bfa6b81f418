#include "platform/cal3d/ConfigurationFile.h"

#include <charconv>

namespace osgCal3D {

namespace {

const char* const kBlanks = " \t\r\n";

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::vector<ConfigurationEntry> parseConfiguration(std::istream& in)
{
    std::vector<ConfigurationEntry> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        ConfigurationEntry entry{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), number};
        if (!entry.key.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

bool parseFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    float parsed = 0.0f;
    const std::from_chars_result result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

} // namespace osgCal3D
