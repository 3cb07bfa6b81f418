#include "platform/StringUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <istream>
#include <limits>
#include <string_view>
#include <vector>

namespace quv {

namespace {

template <class Text>
Text trimLeftOf(const Text& text, const Text& set)
{
    size_t first = text.find_first_not_of(set);
    return first == Text::npos ? Text() : text.substr(first);
}

template <class Text>
Text trimRightOf(const Text& text, const Text& set)
{
    size_t last = text.find_last_not_of(set);
    return last == Text::npos ? Text() : text.substr(0, last + 1);
}

template <class Text>
void splitText(std::list<Text>& pieces, const Text& text, const Text& separator, int count)
{
    pieces.clear();
    if (separator.empty())
        return;
    size_t start = 0;
    for (int done = 0; count < 0 || done < count; ++done)
    {
        size_t at = text.find(separator, start);
        if (at == Text::npos)
            break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
}

bool isSurrogate(wint_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

const char byteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

std::string trimLeft(const std::string& text, const std::string& set) { return trimLeftOf(text, set); }

std::u16string trimLeft(const std::u16string& text, const std::u16string& set)
{
    return trimLeftOf(text, set);
}

std::string trimRight(const std::string& text, const std::string& set) { return trimRightOf(text, set); }

std::u16string trimRight(const std::u16string& text, const std::u16string& set)
{
    return trimRightOf(text, set);
}

std::string trim(const std::string& text, const std::string& set)
{
    return trimRightOf(trimLeftOf(text, set), set);
}

std::u16string trim(const std::u16string& text, const std::u16string& set)
{
    return trimRightOf(trimLeftOf(text, set), set);
}

bool startsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return;
    size_t at = 0;
    while ((at = text.find(search, at)) != std::string::npos)
    {
        text.replace(at, search.size(), replacement);
        at += replacement.size();
    }
}

std::string format(const char* fmt, ...)
{
    if (!fmt)
        return std::string();
    va_list args;
    va_start(args, fmt);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string result;
    if (length > 0)
    {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        if (std::vsnprintf(buffer.data(), buffer.size(), fmt, args) == length)
            result.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return result;
}

std::string toLower(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
    {
        // Through unsigned char: a negative char is undefined for tolower, and
        // in a single-byte locale it would also rewrite bytes of UTF-8 sequences.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            c = static_cast<char>(std::tolower(byte));
    }
    return result;
}

std::u16string toLower(const std::u16string& text)
{
    std::u16string result(text);
    for (char16_t& unit : result)
    {
        if (isSurrogate(unit))
            continue;
        wint_t lower = std::towlower(unit);
        if (lower <= 0xFFFF && !isSurrogate(lower))
            unit = static_cast<char16_t>(lower);
    }
    return result;
}

void split(std::list<std::string>& pieces, const std::string& text, const std::string& separator,
    int count)
{
    splitText(pieces, text, separator, count);
}

void split(std::list<std::u16string>& pieces, const std::u16string& text,
    const std::u16string& separator, int count)
{
    splitText(pieces, text, separator, count);
}

int toInt(const std::string& text, int defaultValue)
{
    if (text.empty())
        return defaultValue;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 0);
    // long has 64 bits here, so strtol alone does not catch values beyond int.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return end == begin + text.size() ? static_cast<int>(value) : defaultValue;
}

float toFloat(const std::string& text, float defaultValue)
{
    if (text.empty())
        return defaultValue;
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    const double largest = std::numeric_limits<float>::max();
    if (value < -largest || value > largest)
        return defaultValue;
    return end == begin + text.size() ? static_cast<float>(value) : defaultValue;
}

std::istream& getLine(std::istream& in, std::string& line)
{
    line.clear();
    std::istream::sentry guard(in, true);
    if (!guard)
        return in;
    using Traits = std::istream::traits_type;
    std::streambuf* buffer = in.rdbuf();
    for (bool readAny = false;; readAny = true)
    {
        Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            if (!readAny)
                in.setstate(std::ios::eofbit | std::ios::failbit);
            return in;
        }
        if (c == '\n')
            return in;
        if (c == '\r')
        {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            return in;
        }
        line += Traits::to_char_type(c);
    }
}

bool hasByteOrderMark(const std::string& text) { return text.compare(0, 3, byteOrderMark) == 0; }

void skipByteOrderMark(std::string& text)
{
    if (hasByteOrderMark(text))
        text.erase(0, 3);
}

void skipByteOrderMark(std::istream& in)
{
    if (!in)
        return;
    const std::streampos start = in.tellg();
    for (int i = 0; i < 3; ++i)
    {
        if (in.get() != static_cast<unsigned char>(byteOrderMark[i]))
        {
            // A short stream stopped at its end: clear that before seeking back.
            in.clear();
            in.seekg(start);
            return;
        }
    }
}

bool isValidFileName(const std::string& text)
{
    for (char c : text)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string listSeparatorsToBlanks(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c == '\t' || c == '(' || c == ',' || c == '[')
            c = ' ';
    }
    return result;
}

void setNamedFlag(std::set<std::string>& flags, int mode, const char* name)
{
    const std::string key = name ? name : "";
    if (mode == -1)
    {
        if (flags.erase(key) == 0)
            flags.insert(key);
    }
    else if (mode == 0)
    {
        flags.erase(key);
    }
    else
    {
        flags.insert(key);
    }
}

} // namespace quv
