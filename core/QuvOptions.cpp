#include "core/QuvOptions.h"

#include "platform/StringUtils.h"

#include <osg/Notify>

#include <fstream>
#include <locale>
#include <sstream>

namespace {

bool isAbsent(const char* name) { return !name || !*name; }

// A stream over the text that reads numbers the same way whatever the
// process-wide locale is.
class NumberStream : public std::istringstream
{
public:
    explicit NumberStream(const std::string& text) : std::istringstream(text)
    {
        imbue(std::locale::classic());
    }
};

template <class Number>
Number readNumber(const std::optional<std::string>& text, Number defaultValue)
{
    if (!text)
        return defaultValue;
    NumberStream in(*text);
    Number value{};
    if (in >> value)
        return value;
    const std::string word = quv::toLower(*text);
    if (word == "true")
        return Number(1);
    if (word == "false")
        return Number(0);
    return defaultValue;
}

template <class Number>
bool readList(const std::optional<std::string>& text, Number* out, unsigned n)
{
    if (!text)
        return false;
    NumberStream in(quv::listSeparatorsToBlanks(*text));
    for (unsigned i = 0; i < n; ++i)
    {
        Number value{};
        if (!(in >> value))
            return false;
        out[i] = value;
    }
    return true;
}

enum class LineKind { Skip, Option, Invalid };

const char blanks[] = " \t";

// Takes one line of a configuration file apart into name and value.
LineKind parseLine(const std::string& line, std::string& name, std::string& value)
{
    size_t start = line.find_first_not_of(blanks);
    if (start == std::string::npos)
        return LineKind::Skip;
    char first = line[start];
    if (first == '\n' || first == '\r' || first == '\0' || first == '#')
        return LineKind::Skip;

    size_t nameEnd = line.find_first_of(" =\t\n\r", start);
    if (nameEnd == std::string::npos)
        return LineKind::Invalid;
    size_t equals = line.find_first_not_of(blanks, nameEnd);
    if (equals == std::string::npos || line[equals] != '=')
        return LineKind::Invalid;

    name = line.substr(start, nameEnd - start);
    value = quv::trim(line.substr(equals + 1), blanks);
    // One pair of quotes only, and no escapes: a value may itself end in a quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return LineKind::Option;
}

} // namespace

bool QuvOptions::has(const char* name) const { return find(name).has_value(); }

std::optional<std::string> QuvOptions::find(const char* name) const
{
    if (isAbsent(name))
        return std::nullopt;
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _options.find(name);
    if (it == _options.end())
        return std::nullopt;
    return it->second;
}

std::string QuvOptions::get(const char* name, const char* defaultValue) const
{
    if (std::optional<std::string> text = find(name))
        return *text;
    return defaultValue ? defaultValue : "";
}

float QuvOptions::getFloat(const char* name, float defaultValue) const
{
    return readNumber(find(name), defaultValue);
}

double QuvOptions::getDouble(const char* name, double defaultValue) const
{
    return readNumber(find(name), defaultValue);
}

int QuvOptions::getInt(const char* name, int defaultValue) const
{
    return readNumber(find(name), defaultValue);
}

bool QuvOptions::getFloats(const char* name, float* out, unsigned n) const
{
    return readList(find(name), out, n);
}

bool QuvOptions::getInts(const char* name, int* out, unsigned n) const
{
    return readList(find(name), out, n);
}

bool QuvOptions::set(const char* name, const char* value)
{
    if (isAbsent(name))
        return false;
    if (!value)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _options.erase(name);
        return true;
    }
    store(name, value);
    return true;
}

bool QuvOptions::setInt(const char* name, int value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return set(name, text.str().c_str());
}

void QuvOptions::load(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return;
    std::string line, name, value;
    for (int number = 1; quv::getLine(file, line); ++number)
    {
        if (number == 1)
            quv::skipByteOrderMark(line);
        switch (parseLine(line, name, value))
        {
        case LineKind::Skip:
            break;
        case LineKind::Option:
            store(name, value);
            break;
        case LineKind::Invalid:
            osg::notify(osg::FATAL) << "** ERROR: " << fileName << "(" << number
                                    << "): Invalid syntax." << std::endl;
            return;
        }
    }
}

void QuvOptions::store(const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _options[name] = value;
}
